/*
 * Checks that a scrollbar travels to the chosen option's share of the list, after a short pause
 * and at constant speed.
 */
#include "menu/scroll_rect_target_positioner.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"

namespace {

class ScrollRectTargetPositionerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.05f;
    engine().BeginBuild();
    positioner = Create("Canvas")->AddComponent<game::ScrollRectTargetPositioner>();
    bar = platform::CreateUiObject("Bar")->AddComponent<platform::Scrollbar>();
    engine().EndBuild();
  }
  game::ScrollRectTargetPositioner* positioner = nullptr;
  platform::Scrollbar* bar = nullptr;
};

TEST_F(ScrollRectTargetPositionerTest, OptionFiveOfTwentyIsAQuarterAlongOneSecondAfterAPause) {
  // The target is 5 / 20 = 0.25. At 0.2 s the bar is still pausing, at 0.7 s it is near 0.125, and
  // by 1.25 s it has arrived.
  positioner->ScrollToSpecificObject(5, 20, *bar);
  StepFor(0.2);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  StepFor(0.5);
  EXPECT_NEAR(bar->value(), 0.125f, 0.01f);  // linear: half way at half time
  StepFor(0.55);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

TEST_F(ScrollRectTargetPositionerTest, ANewChoiceTakesOverAndAnEmptyListStaysPut) {
  positioner->sliderSpeed = 0.5f;
  positioner->ScrollToSpecificObject(6, 6, *bar);
  StepFor(0.4);
  // Replaces the run towards 6 / 6 = 1 while it is under way; the bar must settle at 3 / 6 = 0.5.
  positioner->ScrollToSpecificObject(3, 6, *bar);
  StepFor(1.0);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // A total of 0 gives no fraction to scroll to, so the bar keeps its value.
  positioner->ScrollToSpecificObject(4, 0, *bar);
  StepFor(1.0);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

}  // namespace
