/*
 * Follows a bus arriving at the destination volume: it is held and moved to the marker, the
 * outside view and a lower music volume are set at once, confetti comes at 3 s and the level
 * clears at 7 s. SetUp builds the scene and starts the level, because the tests expect play to be
 * running on arrival. Times count from the moment the front touches the volume, 1.0 s into a drive
 * at 36 km/h.
 */
#include "drivingschool/ds_destination.h"

#include <gtest/gtest.h>

#include "drivingschool/ds_fixture.h"
#include "drivingschool/ds_stop_player.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "vehicle/vehicle_camera_config.h"

namespace {

using State = game::DS_GameController::GameState;

class DSDestinationTest : public ds_testing::SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    engine().BeginBuild();
    BuildController();
    gc->canvasController = Create("Controls");
    gc->gamePlayMusic = Create("Music")->AddComponent<platform::AudioSource>();
    gc->_miniMapRoutes = Create("Route")->AddComponent<platform::MinimapRoute>();
    BuildBus(-20.0f);
    auto* config = bus->AddComponent<game::VehicleCameraConfig>();
    config->interiorDashboard = Create("Dashboard", &bus->transform());
    config->exterior = Create("Exterior", &bus->transform());
    // Dashboard on and exterior off is the inside view, so arrival has something to switch.
    config->exterior->SetActive(false);
    Create("StopPlayer")->AddComponent<game::DS_StopPlayer>();
    platform::GameObject* end = Volume("Destination", "Untagged", 0.0f);
    destination = end->AddComponent<game::DS_Destination>();
    marker = Create("Marker", &end->transform());
    marker->transform().SetPosition({3.0f, 1.0f, 2.0f});
    destination->_positionReset = &marker->transform();
    end->AddComponent<platform::AudioSource>()->clip = platform::AudioClip::Silent("winning", 3.0f);
    flag = Create("Flag", &end->transform());
    engine().EndBuild();
    Step();
    gc->Continue();
    gc->toggleEngine();
  }

  game::DS_Destination* destination = nullptr;
  platform::GameObject* marker = nullptr;
  platform::GameObject* flag = nullptr;
};

TEST_F(DSDestinationTest, ArrivingParksTheBusAndClearsTheLevelSevenSecondsLater) {
  Drive(36.0f, 1.02);  // the front just in
  ASSERT_TRUE(destination->winningSound->isPlaying());
  auto* config = bus->GetComponent<game::VehicleCameraConfig>();
  EXPECT_FLOAT_EQ(gc->gamePlayMusic->volume, 0.4f);
  EXPECT_EQ(platform::PrefsStore::GetInt(game::prefs_keys::kRotateCam), 1);
  EXPECT_FALSE(config->interiorDashboard->activeSelf());
  EXPECT_TRUE(config->exterior->activeSelf());
  EXPECT_TRUE(vehicle->held());
  EXPECT_FALSE(vehicle->canControl);
  EXPECT_FALSE(flag->activeSelf());
  EXPECT_FALSE(gc->_miniMapRoutes->gameObject().activeSelf());
  // The pacer still asks for 10 m/s, so reaching the marker also shows that the hold overrides it.
  StepFor(1.1);
  EXPECT_NEAR(glm::distance(bus->transform().position(), marker->transform().position()), 0.0f,
              0.01f);
  StepFor(1.8);
  EXPECT_TRUE(gc->canvasController->activeSelf());
  StepFor(0.2);  // 3 s after arrival
  EXPECT_FALSE(gc->canvasController->activeSelf());
  EXPECT_TRUE(gc->confettiEffect->activeSelf());
  // About 6.9 s after arrival and still in play; the next 0.2 s crosses 7.
  StepFor(3.8);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  StepFor(0.2);  // 7 s after arrival
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_TRUE(gc->levelClearDialogue->activeSelf());
}

TEST_F(DSDestinationTest, OnlyThePlayerArrives) {
  bus->tag = "TrafficCar";
  Drive(36.0f, 2.0);
  EXPECT_FALSE(vehicle->held());
  EXPECT_TRUE(flag->activeSelf());
  // Longer than the 7 s an arrival would need to clear the level.
  StepFor(8.0);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
}

TEST_F(DSDestinationTest, ALaterArrivalClearsNothingMore) {
  Drive(36.0f, 1.02);
  StepFor(3.2);
  EXPECT_TRUE(destination->_calledOnce);
  // Released by hand so the bus can drive in again; held staying false afterwards is the sign that
  // the second arrival was ignored.
  vehicle->SetHeld(false);
  Place(-20.0f);
  Drive(36.0f, 1.02);  // a second arrival: nothing new starts
  EXPECT_FALSE(vehicle->held());
  // This ends about 4 s after the second arrival but over 8 s after the first, so the clear comes
  // from the first one's timer.
  StepFor(4.0);
  EXPECT_EQ(gc->currentState, State::isLevelClear);
}

}  // namespace
