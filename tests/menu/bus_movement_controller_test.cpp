/*
 * Checks how the showroom drives the selected bus from the start point to the middle point and
 * turns the camera to it. The mover takes its bus from mainMenuController::VehicleIndex, a static
 * shared with the menu, so tests set that index before calling the mover. Frames are then stepped
 * by hand and the position is compared with the expected travel.
 */
#include "menu/bus_movement_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/main_menu_controller.h"
#include "platform/services/prefs_store.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::BusMovementController;
using game::mainMenuController;

namespace {

/// A showroom of three buses, the start point 10 units behind the middle point.
class BusMovementControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PrefsStore::SetInt("firstTime", 1);
    engine().BeginBuild();
    GameObject* root = Create("Showroom");
    menu = root->AddComponent<mainMenuController>();
    mover = root->AddComponent<BusMovementController>();
    mover->menuController = menu;
    GameObject* start = Create("StartPoint", &root->transform());
    start->transform().SetLocalPosition(Vec3{0.0f, 0.0f, -10.0f});
    mover->startPoint = &start->transform();
    mover->middlePoint = &Create("MiddlePoint", &root->transform())->transform();
    mover->Camera = Create("Camera", &root->transform())->AddComponent<VirtualCamera>();
    // The menu's list and the mover's list must hold the same buses in the same order, since one
    // index selects from both.
    for (int n = 0; n < 3; ++n) {
      GameObject* bus = Create("Bus" + std::to_string(n), &root->transform());
      bus->SetActive(n == 0);
      menu->allBuses.push_back(bus);
      menu->busPrices.push_back(100 * n);
      mover->buses.push_back(&bus->transform());
    }
    engine().EndBuild();
    Step();
  }

  Vec3 At(int n) const { return mover->buses[static_cast<std::size_t>(n)]->position(); }

  mainMenuController* menu = nullptr;
  BusMovementController* mover = nullptr;
};

TEST_F(BusMovementControllerTest, ABusTenUnitsOutArrivesInTwoSecondsExactlyOnThePoint) {
  mover->SetLocation();
  // Put at the start, it takes its first step of one frame's length at once.
  EXPECT_NEAR(At(0).z, -10.0f, 0.1f);
  EXPECT_EQ(mover->Camera->follow.get(), mover->buses[0].get());
  EXPECT_EQ(mover->Camera->lookAt.get(), mover->buses[0].get());
  // Ten units in two seconds is 5 units a second, so the bus is halfway after one.
  StepFor(1.0);
  EXPECT_NEAR(At(0).z, -5.0f, 0.1f);
  // At 2.05 seconds the bus is due. The exact comparison means it must end on the point itself,
  // neither short of it nor past it.
  StepFor(1.05);
  EXPECT_EQ(At(0), mover->middlePoint->position());
}

TEST_F(BusMovementControllerTest, NextOnTheLastBusDrivesTheFirstInFromTheStart) {
  mainMenuController::VehicleIndex = 2;
  mover->MoveBusForward();
  EXPECT_EQ(mainMenuController::VehicleIndex, 0);
  EXPECT_TRUE(menu->allBuses[0]->activeSelf());
  EXPECT_FALSE(menu->allBuses[2]->activeSelf());
  EXPECT_NEAR(At(0).z, -10.0f, 0.1f);
  EXPECT_EQ(mover->Camera->follow.get(), mover->buses[0].get());
  // Going back from bus 0 wraps round to the last bus, index 2.
  mover->MoveBusBackward();
  EXPECT_EQ(mainMenuController::VehicleIndex, 2);
  EXPECT_NEAR(At(2).z, -10.0f, 0.1f);
  StepFor(2.1);
  EXPECT_EQ(At(2), mover->middlePoint->position());
}

TEST_F(BusMovementControllerTest, NoBusOrAnIndexOutsideTheListChangesNothing) {
  const Vec3 before = At(1);
  mainMenuController::VehicleIndex = 7;
  mover->SetLocation();
  EXPECT_EQ(At(1), before);
  EXPECT_FALSE(mover->Camera->follow);
  // Index 0 would be valid again, so now only the empty list can stop the move.
  mover->buses.clear();
  mainMenuController::VehicleIndex = 0;
  mover->SetLocation();
  EXPECT_FALSE(mover->Camera->follow);
}

}  // namespace
