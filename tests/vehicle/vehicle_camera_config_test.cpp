#include "vehicle/vehicle_camera_config.h"

#include <gtest/gtest.h>

#include "career/game_controller.h"
#include "platform/physics/collider.h"
#include "platform/present/rain_drop_effect.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"
#include "world/skybox_changer.h"

using namespace platform;
using game::GameController;
using game::SkyboxChanger;
using game::VehicleCameraConfig;
using Mode = VehicleCamera::CameraMode;

namespace {

class VehicleCameraConfigTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    Device::OverrideMemoryMB(4096);
    PrefsStore::SetInt(game::prefs_keys::kMode, 1);

    GameObject* ground = Create("Ground");
    ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
    ground->AddComponent<BoxCollider>()->size = Vec3(400.0f, 1.0f, 400.0f);

    // Only the controller's fields are needed, not its level clock.
    GameObject* hud = Create("GameController");
    hud->SetActive(false);
    gc = hud->AddComponent<GameController>();
    gc->dashboardDispaly = Create("Dashboard");
    GameController::instance = gc;

    engine().BeginBuild();
    GameObject* weather = Create("Weather");
    sky = weather->AddComponent<SkyboxChanger>();
    auto dropStates = std::make_shared<AnimatorController>();
    dropStates->AddInt("Value");
    dropStates->AddState("Clear");
    GameObject* overlay = Create("RainDrops");
    drops = overlay->AddComponent<Animator>();
    drops->runtimeAnimatorController = dropStates;
    dropEffect = overlay->AddComponent<RainDropEffect>();
    sky->rainDropsAnimator = drops;

    bus = Create("Bus");
    vehicle = AddCityBus(*bus);
    config = bus->AddComponent<VehicleCameraConfig>();
    config->interiorDashboard = Create("Interior", &bus->transform());
    config->exterior = Create("Exterior", &bus->transform());
    config->dashboardSteering = Create("DashboardWheel", &bus->transform());
    config->ExternalSteering = Create("OuterWheel", &bus->transform());
    for (const char* name : {"WiperLeft", "WiperRight"}) {
      auto* blade = Create(name, &bus->transform())->AddComponent<Animator>();
      blade->SetEnabled(false);
      config->Wipers.push_back(blade);
    }
    config->interiorDashboard->SetActive(false);
    engine().EndBuild();
    gc->playerVehicle = vehicle;

    camera = Create("PlayerCamera")->AddComponent<VehicleCamera>();
    Step();
  }

  bool BladesSweep() const {
    for (const auto& blade : config->Wipers) {
      if (!blade->enabled()) return false;
    }
    return true;
  }
  int DropsValue() const { return drops->GetInteger("Value"); }

  GameController* gc = nullptr;
  SkyboxChanger* sky = nullptr;
  Animator* drops = nullptr;
  RainDropEffect* dropEffect = nullptr;
  GameObject* bus = nullptr;
  VehicleController* vehicle = nullptr;
  VehicleCameraConfig* config = nullptr;
  VehicleCamera* camera = nullptr;
};

TEST_F(VehicleCameraConfigTest, WipersClearTheScreenDropsAndBringThemBackOnlyInRain) {
  config->TurnOnWipers(true);
  EXPECT_TRUE(BladesSweep());
  EXPECT_EQ(DropsValue(), 0) << "wiping a dry screen still clears it";
  config->TurnOnWipers(false);
  EXPECT_FALSE(config->Wipers[0]->enabled());
  EXPECT_FALSE(config->Wipers[1]->enabled());
  EXPECT_EQ(DropsValue(), 0) << "dry weather leaves the screen clear";

  sky->startRain();
  ASSERT_EQ(DropsValue(), 1);
  config->TurnOnWipers(true);
  EXPECT_EQ(DropsValue(), 0);
  EXPECT_FALSE(dropEffect->enabled());
  config->TurnOnWipers(false);
  EXPECT_EQ(DropsValue(), 1) << "the rain comes back on the glass";
  EXPECT_TRUE(dropEffect->enabled());

  Device::OverrideMemoryMB(3999);
  config->TurnOnWipers(true);
  config->TurnOnWipers(false);
  EXPECT_EQ(DropsValue(), 0) << "a device without screen drops never gets them back";
}

TEST_F(VehicleCameraConfigTest, CameraModeChangesSwitchCabViewAndSteeringWheel) {
  struct Case {
    int mode;
    bool dashboardDisplayFollows;
  };
  for (const Case c : {Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.mode);
    PrefsStore::SetInt(game::prefs_keys::kMode, c.mode);
    gc->dashboardDispaly->SetActive(true);

    camera->cameraMode = Mode::FirstPerson;
    Step();
    EXPECT_TRUE(config->interiorDashboard->activeSelf());
    EXPECT_FALSE(config->exterior->activeSelf());
    EXPECT_EQ(gc->dashboardDispaly->activeSelf(), !c.dashboardDisplayFollows);
    EXPECT_EQ(vehicle->steeringWheel.get(), &config->dashboardSteering->transform());

    camera->ChangeCamera();  // to the third-person view
    EXPECT_FALSE(config->interiorDashboard->activeSelf());
    EXPECT_TRUE(config->exterior->activeSelf());
    EXPECT_TRUE(gc->dashboardDispaly->activeSelf());
    EXPECT_EQ(vehicle->steeringWheel.get(), &config->ExternalSteering->transform());

    camera->ChangeCamera();  // top down counts as outside too
    EXPECT_TRUE(config->exterior->activeSelf());
    camera->ChangeCamera();  // and round to the driver's seat
    EXPECT_TRUE(config->interiorDashboard->activeSelf());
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

  gc->playerVehicle = nullptr;
  next->ChangeCamera();  // no player vehicle: nothing to switch, nothing fails
  EXPECT_TRUE(config->interiorDashboard->activeSelf());
  EXPECT_FALSE(LogContains("failed"));
}

}  // namespace
