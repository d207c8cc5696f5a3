// The bus spawn, the player hold, the failure volume, traffic contacts and the low-memory trim.
#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"
#include "drivingschool/ds_mission_controller.h"
#include "drivingschool/ds_optimization.h"
#include "drivingschool/ds_stop_player.h"
#include "drivingschool/ds_traffic_collision.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace {

using platform::PrefsStore;
using State = game::DS_GameController::GameState;

class DSVehicleSideTest : public ds_testing::SchoolTest {};

// Makes a bus that consists only of a name and the Player tag, enough to tell which entry of the
// array was spawned.
platform::Template NamedBus(const std::string& name) {
  return {name, [](platform::GameObject& root) { root.tag = "Player"; }};
}

TEST_F(DSVehicleSideTest, TheStoredBusReplacesTheStandByBus) {
  // The stored number is an index from 0, so 2 selects the third entry, Bus2.
  PrefsStore::SetInt(game::prefs_keys::kSelectedBus, 2);
  engine().BeginBuild();
  BuildController();
  gc->truckArray = {NamedBus("Bus0"), NamedBus("Bus1"), NamedBus("Bus2")};
  platform::GameObject* standBy = Create("StandBy");
  gc->playerRef = standBy;
  platform::GameObject* spawn = Create("Spawn");
  spawn->transform().SetPosition({5.0f, 0.0f, 7.0f});
  auto* mission = Create("Mission")->AddComponent<game::DS_MissionController>();
  mission->_spawnPoint = &spawn->transform();
  engine().EndBuild();
  // This reference is taken before the first frame and reads as empty once its object is
  // destroyed, which proves that the stand-by bus is gone and not merely unassigned.
  platform::Ref<platform::GameObject> old = standBy;
  Step();
  ASSERT_TRUE(gc->playerRef);
  EXPECT_EQ(gc->playerRef->name, "Bus2");
  EXPECT_EQ(gc->playerRef->transform().position(), (platform::Vec3{5.0f, 0.0f, 7.0f}));
  EXPECT_FALSE(old);

  platform::Ref<platform::GameObject> first = gc->playerRef;
  // Switching the mission off and on makes it spawn again. The new bus has the same name as the
  // old one, so only the reference in first shows that a replacement took place.
  mission->gameObject().SetActive(false);
  mission->gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(first) << "a second spawn replaces the first bus";
  EXPECT_EQ(gc->playerRef->name, "Bus2");
}

TEST_F(DSVehicleSideTest, ABusTheSchoolHasNotFallsBackToTheFirst) {
  // Three buses allow the indices 0 to 2. The cases lie below the range, just past its end and far
  // beyond it.
  for (int stored : {-1, 3, 99}) {
    SCOPED_TRACE(stored);
    platform::Engine::Reset();
    platform::Log::ClearCapture();
    PrefsStore::SetInt(game::prefs_keys::kSelectedBus, stored);
    engine().BeginBuild();
    BuildController();
    gc->truckArray = {NamedBus("Bus0"), NamedBus("Bus1"), NamedBus("Bus2")};
    Create("Mission")->AddComponent<game::DS_MissionController>();
    engine().EndBuild();
    Step();
    ASSERT_TRUE(gc->playerRef);
    EXPECT_EQ(gc->playerRef->name, "Bus0");
    EXPECT_TRUE(LogContains("is not one of the school's 3 buses"));
  }
}

TEST_F(DSVehicleSideTest, AFailureVolumeEndsTheDriveOnce) {
  BuildController();
  BuildBus(-20.0f);
  Volume("Kerb", game::DS_VehicleManager::kLevelFailedTag, 0.0f);
  // A second volume waits farther along the road, so the bus meets another failure after the level
  // is already over.
  Volume("Kerb2", game::DS_VehicleManager::kLevelFailedTag, 12.0f);
  Step();
  gc->Continue();
  gc->toggleEngine();
  Drive(36.0f, 1.1);
  EXPECT_EQ(gc->currentState, State::isGameOver);
  EXPECT_TRUE(gc->gameOverDialogue->activeSelf());
  // The dialogue is hidden by hand; if the second contact ended the game again, it would reappear.
  gc->gameOverDialogue->SetActive(false);
  Drive(36.0f, 2.0);  // the next contact changes nothing
  EXPECT_FALSE(gc->gameOverDialogue->activeSelf());
}

TEST_F(DSVehicleSideTest, ATouchedTrafficCarIsThrownOffTheRoadForFree) {
  PrefsStore::SetFloat(game::prefs_keys::kExpenses, 5.0f);
  BuildController();
  BuildBus(-20.0f);
  bus->AddComponent<game::DS_TrafficCollision>();
  // The car stands at the origin, so its position after the contact is exactly the displacement it
  // was given.
  platform::GameObject* car = Volume("Car", game::DS_TrafficCollision::kTrafficCarTag, 0.0f);
  Step();
  Drive(36.0f, 1.1);
  // The contact lifts the car by 2 and shakes the camera once. The expenses stay at 5, so the
  // touch costs the player nothing.
  EXPECT_EQ(car->transform().position(), (platform::Vec3{0.0f, 2.0f, 0.0f}));
  EXPECT_EQ(shake->playCount(), 1);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(game::prefs_keys::kExpenses), 5.0f);
}

TEST_F(DSVehicleSideTest, AKinematicStopHoldsForItsDelay) {
  BuildController();
  BuildBus(-20.0f);
  auto* hold = Create("Hold")->AddComponent<game::DS_StopPlayer>();
  Step();
  hold->StopPlayerKinematic(3.0f);
  EXPECT_TRUE(vehicle->held());
  // 2.9 s and then 3.1 s bracket the requested 3 s. Control must come back together with the
  // release.
  StepFor(2.9);
  EXPECT_TRUE(vehicle->held());
  StepFor(0.2);
  EXPECT_FALSE(vehicle->held());
  EXPECT_TRUE(vehicle->canControl);
}

TEST_F(DSVehicleSideTest, AMarkerHoldGlidesOntoTheFullPoseAndLetsGoAfterTwoSeconds) {
  BuildController();
  BuildBus(-20.0f);
  auto* hold = Create("Hold")->AddComponent<game::DS_StopPlayer>();
  platform::GameObject* marker = Create("Marker");
  // The marker differs from the bus in height as well as along the ground, so a glide that ignored
  // the height would miss it.
  marker->transform().SetPosition({4.0f, 3.0f, -10.0f});
  Step();
  hold->StopPlayerKinematic(marker->transform());
  // The glide is over within 1.1 s, yet the hold goes on: it is released between this point and
  // 2.1 s, which fits a total of two seconds.
  StepFor(1.1);
  EXPECT_NEAR(glm::distance(bus->transform().position(), platform::Vec3{4.0f, 3.0f, -10.0f}), 0.0f,
              0.01f);
  EXPECT_TRUE(vehicle->held());
  StepFor(1.0);
  EXPECT_FALSE(vehicle->held());
}

TEST_F(DSVehicleSideTest, TheVelocityComesToZeroInItsTime) {
  BuildController();
  BuildBus(-20.0f);
  // The pacer is removed first so that it has no hand in the speed, and the slowing measured here
  // comes from the stop alone.
  platform::DestroyImmediate(pacer);
  auto* hold = Create("Hold")->AddComponent<game::DS_StopPlayer>();
  Step();
  bus->GetComponent<platform::Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
  hold->StopPlayerVelocityInTime(2.0f);
  StepFor(1.0);
  // Halfway through the 2 s the bus must still be moving, so an abrupt stop would fail here. At
  // 2.05 s it has to be practically still.
  EXPECT_GT(vehicle->speed(), 1.0f);
  StepFor(1.05);
  EXPECT_LT(vehicle->speed(), 0.1f);
}

TEST_F(DSVehicleSideTest, SmallDevicesLoseTheDecoration) {
  // The limit is inclusive: a device with 3072 MB keeps the decoration and one with 3071 MB loses
  // it.
  for (auto [memory, kept] : {std::pair{3072, true}, {3071, false}}) {
    SCOPED_TRACE(memory);
    platform::Engine::Reset();
    platform::Device::OverrideMemoryMB(memory);
    platform::GameObject* tree = Create("Tree");
    auto* trim = Create("Trim")->AddComponent<game::DS_Optimization>();
    // The empty entry checks that a gap in the list is passed over without trouble.
    trim->objs = {tree, nullptr};
    Step();
    EXPECT_EQ(tree->activeSelf(), kept);
  }
}

}  // namespace
