/*
 * Switches a vehicle between its cab and outer look and drives its wipers. Apply gives the camera
 * the seat position and hooks its mode changes; each change then finds the player's current
 * vehicle and updates its dashboard and steering wheel. The hook is class-wide, so at most one
 * camera is listened to at a time, whichever configuration was applied last.
 */
#include "vehicle/vehicle_camera_config.h"

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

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
    // An empty blade entry is skipped, and the event below fires even for a vehicle with no
    // blades.
    if (platform::Animator* blade = wiper.get()) blade->SetEnabled(active);
  }
  onWipersTurned.Invoke(active);
}

void VehicleCameraConfig::Dashboard(bool active) {
  SetShown(interiorDashboard, active);
  SetShown(exterior, !active);
  SetShown(hudDashboard, !active);
}

void VehicleCameraConfig::ResetCol() { controlCollission = false; }

void VehicleCameraConfig::Apply(platform::VehicleCamera& camera) {
  VehicleCameraConfigBase::Apply(camera);
  if (seat) camera.firstPersonOffset = *seat;
  // The seat is set before this check, so a new vehicle on the same camera still gets its own eye
  // point. Without the return, each Apply would add another listener and one mode change would be
  // handled several times.
  if (hookedCamera_.get() == &camera) return;
  if (platform::VehicleCamera* previous = hookedCamera_.get()) {
    // The id belongs to the previous camera's event, so it has to be used before hookId_ is
    // overwritten below.
    previous->onModeChanged.RemoveListener(hookId_);
  }
  platform::Ref<platform::VehicleCamera> hooked = &camera;
  // The listener holds a reference, not this configuration, and looks the vehicle up when it
  // fires. It therefore keeps working after the player changes vehicles.
  hookId_ = camera.onModeChanged.AddListener([hooked] {
    if (platform::VehicleCamera* target = hooked.get()) OnPlayerCameraModeChanged(*target);
  });
  hookedCamera_ = hooked;
}

platform::GameObject* VehicleCameraConfig::PlayerVehicle() {
  platform::VehicleController* vehicle = platform::VehicleRegistry::activePlayerVehicle.get();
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
    // The controller turns one wheel at a time, so it is given the one now in view, or null if
    // that wheel is not set.
    controller->steeringWheel =
        TransformOf(firstPerson ? config->dashboardSteering : config->ExternalSteering);
  }
}

}  // namespace game
