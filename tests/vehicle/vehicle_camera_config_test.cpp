/*
 * Puts a city bus with inside and outside parts on flat ground and checks two things its camera
 * config does: switching the wipers, and swapping the cab view when the player's camera changes
 * mode. The config hooks itself to the camera's onModeChanged; a mode change then shows either
 * interior or exterior, hides or shows the HUD dashboard and points the vehicle at the matching
 * steering wheel. The HUD dashboard is a static of the config, so SetUp gives it a fresh object
 * for each test.
 */
#include "vehicle/vehicle_camera_config.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::VehicleCameraConfig;
using Mode = VehicleCamera::CameraMode;

namespace {

class VehicleCameraConfigTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;

    GameObject* ground = Create("Ground");
    ground->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->size = Vec3(400.0f, 1.0f, 400.0f);

    // The HUD's dashboard display, as the career hands it over.
    hudDashboard = Create("Dashboard");
    VehicleCameraConfig::hudDashboard = hudDashboard;

    engine().BeginBuild();
    bus = Create("Bus");
    vehicle = AddCityBus(*bus);
    config = bus->AddComponent<VehicleCameraConfig>();
    config->interiorDashboard = Create("Interior", &bus->transform());
    config->exterior = Create("Exterior", &bus->transform());
    config->dashboardSteering = Create("DashboardWheel", &bus->transform());
    config->ExternalSteering = Create("OuterWheel", &bus->transform());
    for (const char* name : {"WiperLeft", "WiperRight"}) {
      auto* blade = Create(name, &bus->transform())->AddComponent<Animator>();
      // Blades start off, so a later sweep can only come from TurnOnWipers.
      blade->SetEnabled(false);
      config->Wipers.push_back(blade);
    }
    config->interiorDashboard->SetActive(false);
    config->onWipersTurned.AddListener([this](bool on) { wipersTold.push_back(on); });
    engine().EndBuild();

    // The camera is made after the bus has been built, so the config has to find it on a later
    // frame.
    camera = Create("PlayerCamera")->AddComponent<VehicleCamera>();
    Step();
  }

  // True only if no blade is off, so its negation would accept one blade still moving; that is why
  // the wiper test checks each blade when it expects them off.
  bool BladesSweep() const {
    for (const auto& blade : config->Wipers) {
      if (!blade->enabled()) return false;
    }
    return true;
  }
  GameObject* hudDashboard = nullptr;
  std::vector<bool> wipersTold;
  GameObject* bus = nullptr;
  VehicleController* vehicle = nullptr;
  VehicleCameraConfig* config = nullptr;
  VehicleCamera* camera = nullptr;
};

TEST_F(VehicleCameraConfigTest, WipersSweepAndTellWhatElseTheySwitch) {
  config->TurnOnWipers(true);
  EXPECT_TRUE(BladesSweep());
  config->TurnOnWipers(false);
  EXPECT_FALSE(config->Wipers[0]->enabled());
  EXPECT_FALSE(config->Wipers[1]->enabled());
  config->TurnOnWipers(false);
  EXPECT_EQ(wipersTold, (std::vector<bool>{true, false, false}))
      << "every switch is told, even one that changes nothing";
}

TEST_F(VehicleCameraConfigTest, CameraModeChangesSwitchCabViewAndSteeringWheel) {
  struct Case {
    const char* what;
    bool withHudDashboard;
  };
  for (const Case c : {Case{"a HUD with a dashboard", true}, Case{"a HUD without", false}}) {
    SCOPED_TRACE(c.what);
    // In the second case the HUD object still exists but the config doesn't know it, so it must
    // stay active in first person.
    VehicleCameraConfig::hudDashboard = c.withHudDashboard ? hudDashboard : nullptr;
    hudDashboard->SetActive(true);

    // Writing the field directly needs a Step before the change is noticed, while ChangeCamera
    // takes effect within the call.
    camera->cameraMode = Mode::FirstPerson;
    Step();
    EXPECT_TRUE(config->interiorDashboard->activeSelf());
    EXPECT_FALSE(config->exterior->activeSelf());
    EXPECT_EQ(hudDashboard->activeSelf(), !c.withHudDashboard);
    EXPECT_EQ(vehicle->steeringWheel.get(), &config->dashboardSteering->transform());

    camera->ChangeCamera();  // to the third-person view
    EXPECT_FALSE(config->interiorDashboard->activeSelf());
    EXPECT_TRUE(config->exterior->activeSelf());
    EXPECT_TRUE(hudDashboard->activeSelf());
    EXPECT_EQ(vehicle->steeringWheel.get(), &config->ExternalSteering->transform());

    camera->ChangeCamera();  // top down counts as outside too
    EXPECT_TRUE(config->exterior->activeSelf());
    camera->ChangeCamera();  // and round to the driver's seat
    EXPECT_TRUE(config->interiorDashboard->activeSelf());
    // Leaves the camera outside, so that first person is a change again in the next case.
    camera->cameraMode = Mode::ThirdPerson;
    Step();
  }
}

TEST_F(VehicleCameraConfigTest, TheCameraIsHookedOnceHoweverOftenTheSettingsApply) {
  EXPECT_EQ(camera->onModeChanged.size(), 1u);
  // A mission re-enables the component to apply its settings again.
  config->SetEnabled(false);
  config->SetEnabled(true);
  EXPECT_EQ(camera->onModeChanged.size(), 1u);

  // A camera of the next scene gets its own hook.
  DestroyImmediate(&camera->gameObject());
  auto* next = Create("NextCamera")->AddComponent<VehicleCamera>();
  Step();
  EXPECT_EQ(next->onModeChanged.size(), 1u);
  next->cameraMode = Mode::FirstPerson;
  Step();
  EXPECT_TRUE(config->interiorDashboard->activeSelf());

  VehicleRegistry::ReleasePlayerVehicle(vehicle);
  // From first person this moves on to third person, which would hide the interior if a player
  // vehicle were registered; the interior staying visible shows that nothing was switched.
  next->ChangeCamera();  // no player vehicle: nothing to switch, nothing fails
  EXPECT_TRUE(config->interiorDashboard->activeSelf());
  EXPECT_FALSE(LogContains("failed"));
}

}  // namespace
