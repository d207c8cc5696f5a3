/*
 * Checks that a cloud drifting left reappears one cloud width to the right once it has moved a
 * full width past the origin, and then drifts on.
 */
#include "menu/seamless_cloud_ui.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::SeamlessCloudUI;

namespace {

class SeamlessCloudUITest : public testing_support::EngineTest {};

TEST_F(SeamlessCloudUITest, ACloudThatLeavesOnTheLeftComesBackOnTheRight) {
  engine().BeginBuild();
  GameObject* cloud = CreateUiObject("Cloud");
  auto* rect = cloud->GetComponent<RectTransform>();
  rect->sizeDelta = Vec2{400.0f, 100.0f};
  // One step (50 units/s for 0.015 s) short of the left edge.
  rect->anchoredPosition = Vec2{-399.25f, 0.0f};
  auto* drift = cloud->AddComponent<SeamlessCloudUI>();
  engine().EndBuild();
  EXPECT_FLOAT_EQ(drift->cloudWidth, 400.0f);
  EXPECT_NEAR(rect->anchoredPosition.x, 400.0f, 1e-3f) << "x = -400 jumps to 400 at once";
  frameTime = 0.015f;
  StepFrames(20);
  // Twenty steps of 0.75 bring it to about 385; the tolerance of 0.8 allows for one step more or
  // less.
  EXPECT_NEAR(rect->anchoredPosition.x, 400.0f - 20 * 0.75f, 0.8f);
}

}  // namespace
