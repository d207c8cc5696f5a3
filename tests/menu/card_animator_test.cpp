/*
 * Steps a card through its opening animation: a wait, a flight to the target position, a few flips
 * with a grow, and at last its picture. The checks depend on elapsed time, so each StepFor adds to
 * the ones before it.
 */
#include "menu/card_animator.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::CardAnimator;

namespace {

class CardAnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine().BeginBuild();
    GameObject* card = CreateUiObject("Card");
    card->transform().SetLocalPosition(Vec3{0.0f, -700.0f, 0.0f});
    animator = card->AddComponent<CardAnimator>();
    animator->targetLocalPosition = Vec3{0.0f, 95.0f, 0.0f};
    animator->cardImage = CreateUiObject("Picture", &card->transform())->AddComponent<Image>();
    animator->cardImage->SetEnabled(false);
    engine().EndBuild();
  }

  Vec3 Position() const { return animator->transform().localPosition(); }
  // The size of the rotation in degrees, whichever axis the card turns about.
  float Angle() const { return glm::degrees(glm::angle(animator->transform().localRotation())); }

  CardAnimator* animator = nullptr;
};

TEST_F(CardAnimatorTest, TheCardFliesInFlipsAndThenShowsItsPicture) {
  StepFor(0.45);
  EXPECT_NEAR(Position().y, -700.0f, 1e-3f) << "it waits its start delay";
  // 1.55 seconds in all, just past the 0.5 second delay and the 1 second move.
  StepFor(1.1);
  EXPECT_NEAR(Position().y, 95.0f, 1e-3f);
  StepFor(0.15);
  EXPECT_GT(Angle(), 10.0f) << "flipping";
  EXPECT_FALSE(animator->cardImage->enabled());
  // 0.5 s delay, 1 s move, three flips of 0.5 s and the last quarter turn home.
  StepFor(1.7);
  EXPECT_TRUE(animator->cardImage->enabled());
  EXPECT_NEAR(Angle(), 0.0f, 1e-2f);
  EXPECT_NEAR(animator->transform().localScale().x, 1.0f, 1e-3f) << "the grow goes back down";
}

TEST_F(CardAnimatorTest, ShowingTheCardAgainPlaysItFromTheStart) {
  StepFor(3.5);
  ASSERT_TRUE(animator->cardImage->enabled());
  // Hiding and showing must put the card back at its start at once, before another frame runs, and
  // hide the picture again.
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  EXPECT_FALSE(animator->cardImage->enabled());
  EXPECT_NEAR(Position().y, -700.0f, 1e-3f);
  StepFor(3.5);
  EXPECT_NEAR(Position().y, 95.0f, 1e-3f);
  EXPECT_TRUE(animator->cardImage->enabled());
}

}  // namespace
