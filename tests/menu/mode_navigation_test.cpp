/*
 * Checks the timing and positions of a carousel that plays an opening show and then lets two
 * arrows move between cards. The fixture wires up panels, pictures and buttons, and the tests
 * advance simulated time and read which panels are active and where they stand. The arrows appear
 * about 3.5 s in, so tests that move between cards first step 4 s to get past the show.
 */
#include "menu/mode_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_screen.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::ModeNavigation;

namespace {

/// A carousel of three mode panels and the three opening pictures, enabled when built.
class ModeNavigationTest : public testing_support::EngineTest {
 protected:
  // The references are assigned before EndBuild because the opening show begins as soon as the
  // carousel is enabled.
  void SetUp() override {
    EngineTest::SetUp();
    engine().BeginBuild();
    GameObject* root = CreateUiObject("Carousel");
    nav = root->AddComponent<ModeNavigation>();
    for (int i = 0; i < 3; ++i) {
      nav->modePanels.push_back(CreateUiObject("Mode" + std::to_string(i), &root->transform()));
    }
    GameObject* intro = CreateUiObject("Intro", &root->transform());
    nav->dummyPanel = intro;
    RectTransform* renders[3];
    for (int i = 0; i < 3; ++i) {
      GameObject* picture = CreateUiObject("Picture" + std::to_string(i), &intro->transform());
      // The images start disabled and the first card starts at alpha 0, so finding them visible
      // later proves that the show did it.
      picture->AddComponent<Image>()->SetEnabled(false);
      renders[i] = picture->GetComponent<RectTransform>();
    }
    nav->dummyrender1 = renders[0];
    nav->dummyrender2 = renders[1];
    nav->dummyrender3 = renders[2];
    nav->DummyR3 = renders[2]->gameObject().AddComponent<CanvasGroup>();
    nav->firstPanel = nav->modePanels[0]->AddComponent<CanvasGroup>();
    nav->firstPanel->alpha = 0.0f;
    nav->leftButton = CreateUiObject("Left", &root->transform())->AddComponent<Button>();
    nav->rightButton = CreateUiObject("Right", &root->transform())->AddComponent<Button>();
    engine().EndBuild();
  }

  bool Shown(int i) const { return nav->modePanels[static_cast<std::size_t>(i)]->activeSelf(); }
  float X(int i) const {
    return nav->modePanels[static_cast<std::size_t>(i)]->transform().localPosition().x;
  }
  bool ArrowsShown() const { return nav->rightButton->gameObject().activeSelf(); }

  ModeNavigation* nav = nullptr;
};

TEST_F(ModeNavigationTest, TheOpeningShowEndsOnTheFirstCardWithTheArrows) {
  EXPECT_TRUE(nav->dummyPanel->activeSelf());
  EXPECT_FALSE(ArrowsShown());
  EXPECT_FALSE(Shown(0));
  EXPECT_FLOAT_EQ(nav->dummyrender3->transform().localPosition().x, 500.0f);
  StepFor(0.6);
  EXPECT_TRUE(nav->dummyrender1->gameObject().GetComponent<Image>()->enabled());
  EXPECT_FLOAT_EQ(nav->dummyrender1->transform().localPosition().x, -200.0f);
  // This reaches 2.8 s, where the first card is already active but the arrows are still hidden;
  // the next second goes to 3.8 s, past the end of the show.
  StepFor(2.2);
  EXPECT_TRUE(Shown(0)) << "the first card shows as the third picture fades";
  EXPECT_FALSE(ArrowsShown());
  StepFor(1.0);
  EXPECT_TRUE(ArrowsShown()) << "about 3.5 s after the carousel opens";
  EXPECT_FALSE(nav->dummyPanel->activeSelf());
  // The third picture started at x = 500 and has slid to -131 while fading out, as the first card
  // faded in.
  EXPECT_NEAR(nav->dummyrender3->transform().localPosition().x, -131.0f, 1e-3f);
  EXPECT_NEAR(nav->DummyR3->alpha, 0.0f, 1e-4f);
  EXPECT_NEAR(nav->firstPanel->alpha, 1.0f, 1e-4f);
  EXPECT_FALSE(Shown(1));
}

TEST_F(ModeNavigationTest, TheArrowsWrapAndSlideFromTheirSide) {
  StepFor(4.0);
  // Going back from card 0 wraps to card 2, the last of three.
  nav->ShowPreviousMode();
  EXPECT_EQ(nav->currentIndex, 2);
  EXPECT_TRUE(Shown(2));
  // Read before any frame is stepped: the arriving card is placed a full screen width to the left
  // at once and slides in from there.
  EXPECT_FLOAT_EQ(X(2), -static_cast<float>(Screen::width)) << "the last card comes from the left";
  StepFor(0.6);
  EXPECT_NEAR(X(2), 0.0f, 1e-3f);
  // The leaving card moves the same way as the arriving one, ends a screen width to the right, and
  // is then hidden.
  EXPECT_NEAR(X(0), static_cast<float>(Screen::width), 1e-3f);
  EXPECT_FALSE(Shown(0));
  nav->ShowNextMode();
  EXPECT_EQ(nav->currentIndex, 0);
  EXPECT_FLOAT_EQ(X(0), static_cast<float>(Screen::width)) << "card 0 comes from the right";
  StepFor(0.6);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(2));
}

TEST_F(ModeNavigationTest, AQuickSecondPressKeepsTheCardItBringsBack) {
  StepFor(4.0);
  nav->ShowNextMode();
  // Three frames are meant to leave the first slide unfinished. Card 0 is then leaving on one
  // slide and arriving on the next, and the end of the first must not hide it.
  StepFrames(3);
  nav->ShowPreviousMode();
  StepFor(1.0);
  EXPECT_EQ(nav->currentIndex, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
}

TEST_F(ModeNavigationTest, ShowingItAgainRestartsTheShowFromTheFirstCard) {
  StepFor(4.0);
  nav->ShowNextMode();
  StepFor(0.6);
  // No frame is stepped before the checks, so switching off and on must by itself return the index
  // to 0 and hide card 1 and the arrows.
  nav->gameObject().SetActive(false);
  nav->gameObject().SetActive(true);
  EXPECT_EQ(nav->currentIndex, 0);
  EXPECT_FALSE(ArrowsShown());
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(nav->dummyPanel->activeSelf());
  StepFor(4.0);
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(ArrowsShown());
}

}  // namespace
