#include "vehicle/vehicle_camera_config.h"

#include "career/game_controller.h"
// The driving school's controller is built alongside this file; until its
// header is in the tree the school's bus is found through the vehicle registry.
#if __has_include("drivingschool/ds_game_controller.h")
#include "drivingschool/ds_game_controller.h"
#endif
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "world/skybox_changer.h"

namespace game {
namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.get()) target->SetActive(shown);
}

platform::Transform* TransformOf(const platform::Ref<platform::GameObject>& object) {
  platform::GameObject* target = object.get();
  return target ? &target->transform() : nullptr;
}

}  // namespace

void VehicleCameraConfig::TurnOnWipers(bool active) {
  for (const auto& wiper : Wipers) {
    if (platform::Animator* blade = wiper.get()) blade->SetEnabled(active);
  }
  SkyboxChanger* weather = SkyboxChanger::instance.get();
  if (!weather) return;
  if (active) {
    weather->stopRainDropsOnScreen();
  } else if (weather->isRaining) {
    weather->startRainDropsOnScreen();
  }
}

void VehicleCameraConfig::Dashboard(bool active) {
  SetShown(interiorDashboard, active);
  SetShown(exterior, !active);
  if (!InGameMode(GameMode::Career)) return;
  if (GameController* controller = GameController::instance.get()) {
    SetShown(controller->dashboardDispaly, !active);
  }
}

void VehicleCameraConfig::ResetCol() { controlCollission = false; }

void VehicleCameraConfig::Apply(platform::VehicleCamera& camera) {
  VehicleCameraConfigBase::Apply(camera);
  if (hookedCamera_.get() == &camera) return;
  if (platform::VehicleCamera* previous = hookedCamera_.get()) {
    previous->onModeChanged.RemoveListener(hookId_);
  }
  platform::Ref<platform::VehicleCamera> hooked = &camera;
  hookId_ = camera.onModeChanged.AddListener([hooked] {
    if (platform::VehicleCamera* target = hooked.get()) OnPlayerCameraModeChanged(*target);
  });
  hookedCamera_ = hooked;
}

platform::GameObject* VehicleCameraConfig::PlayerVehicle() {
  if (InGameMode(GameMode::DrivingSchool)) {
#if __has_include("drivingschool/ds_game_controller.h")
    DS_GameController* school = DS_GameController::instance.get();
    return school ? school->playerRef.get() : nullptr;
#else
    platform::VehicleController* bus = platform::VehicleRegistry::activePlayerVehicle.get();
    return bus ? &bus->gameObject() : nullptr;
#endif
  }
  GameController* controller = GameController::instance.get();
  if (!controller) return nullptr;
  platform::VehicleController* vehicle = controller->playerVehicle.get();
  return vehicle ? &vehicle->gameObject() : nullptr;
}

VehicleCameraConfig* VehicleCameraConfig::PlayerConfig() {
  platform::GameObject* vehicle = PlayerVehicle();
  return vehicle ? vehicle->GetComponent<VehicleCameraConfig>() : nullptr;
}

void VehicleCameraConfig::OnPlayerCameraModeChanged(const platform::VehicleCamera& camera) {
  platform::GameObject* vehicle = PlayerVehicle();
  if (!vehicle) return;
  auto* config = vehicle->GetComponent<VehicleCameraConfig>();
  if (!config) return;
  const bool firstPerson = camera.appliedMode() == platform::VehicleCamera::CameraMode::FirstPerson;
  config->Dashboard(firstPerson);
  if (auto* controller = vehicle->GetComponent<platform::VehicleController>()) {
    controller->steeringWheel =
        TransformOf(firstPerson ? config->dashboardSteering : config->ExternalSteering);
  }
}

}  // namespace game
