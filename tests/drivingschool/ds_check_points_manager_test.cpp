/*
 * Uncovers a route of four checkpoints, 30 m apart, step by step: passing one removes it, the next
 * appears after a short delay, and the last is visible from the start. In driving-school mode the
 * minimap target follows the next checkpoint; in free mode the route advances without touching the
 * minimap.
 */
#include "drivingschool/ds_check_points_manager.h"

#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"
#include "platform/present/minimap/minimap_route.h"
#include "shell/game_mode.h"

namespace {

using game::DS_CheckPointsManager;

class DSCheckPointsManagerTest : public ds_testing::SchoolTest {
 protected:
  // Kept out of SetUp so that a test can store another game mode first. The checkpoints are
  // parented to the root before the manager is added to it.
  void Build() {
    engine().BeginBuild();
    BuildController();
    gc->_miniMapRoutes = Create("Route")->AddComponent<platform::MinimapRoute>();
    BuildBus(-20.0f);
    platform::GameObject* root = Create("Route");
    for (int i = 0; i < 4; ++i) {
      checkpoints.push_back(Volume("CheckPoint" + std::to_string(i + 1),
                                   game::DS_CheckPointTrigger::kCheckPointTag, 30.0f * i));
      checkpoints.back()->transform().SetParent(&root->transform());
    }
    route = root->AddComponent<DS_CheckPointsManager>();
    engine().EndBuild();
    Step();
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // A destroyed checkpoint leaves its Ref empty and counts as not shown.
    for (const auto& c : checkpoints) shown.push_back(c && c->activeSelf());
    return shown;
  }
  platform::Vec3 MinimapTarget() const { return *gc->_miniMapRoutes->destinationPoint.Resolve(); }

  std::vector<platform::Ref<platform::GameObject>> checkpoints;
  DS_CheckPointsManager* route = nullptr;
};

TEST_F(DSCheckPointsManagerTest, TheRouteShowsTheNextAndTheLastCheckpoint) {
  Build();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(MinimapTarget(), checkpoints[0]->transform().position());

  Drive(36.0f, 1.02);  // into the first checkpoint
  EXPECT_FALSE(checkpoints[0]) << "a passed checkpoint is removed";
  EXPECT_EQ(route->checkPointNumber, 1);
  // These two steps of 0.1 s end on either side of the 0.15 s delay.
  StepFor(0.1);
  EXPECT_FALSE(checkpoints[1]->activeSelf()) << "the next one shows 0.15 s later";
  StepFor(0.1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(MinimapTarget(), (platform::Vec3{0.0f, 1.0f, 30.0f}));
}

TEST_F(DSCheckPointsManagerTest, PassingEveryCheckpointEmptiesTheRouteQuietly) {
  Build();
  // At 10 m/s the fourth checkpoint, at z = 90, is met after 10 s; 11 s leaves a second to spare.
  Drive(36.0f, 11.0);
  EXPECT_EQ(route->checkPointNumber, 4);
  EXPECT_TRUE(route->childs.empty());
  // The minimap keeps pointing at the last checkpoint's marker.
  EXPECT_EQ(MinimapTarget(), (platform::Vec3{0.0f, 1.0f, 90.0f}));
}

TEST_F(DSCheckPointsManagerTest, OutsideTheSchoolTheMinimapIsLeftAlone) {
  game::StoreGameMode(game::GameMode::Free);
  Build();
  EXPECT_TRUE(route->tempTransforms.empty());
  EXPECT_FALSE(gc->_miniMapRoutes->destinationPoint.set());
  Drive(36.0f, 1.4);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
}

}  // namespace
