/*
 * Pairs the player's vehicle with the player's camera, whichever registers first. Each setter
 * stores its half, then runs Connect, which does nothing until both are there.
 */
#include "platform/vehicle/vehicle_registry.h"

#include "platform/core/game_object.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_camera_config_base.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {
namespace {
void Connect(VehicleController* vehicle, VehicleCamera* camera) {
  if (!vehicle || !camera) return;
  // A camera with followPlayerVehicle off keeps its target but still takes the vehicle's camera
  // settings.
  if (camera->followPlayerVehicle) camera->SetTarget(&vehicle->transform());
  auto* config = vehicle->GetComponent<VehicleCameraConfigBase>();
  if (config && config->isActiveAndEnabled()) config->Apply(*camera);
}
}  // namespace

void VehicleRegistry::SetActivePlayerVehicle(VehicleController* vehicle) {
  activePlayerVehicle = vehicle;
  Connect(vehicle, activePlayerCamera.get());
}

void VehicleRegistry::SetActivePlayerCamera(VehicleCamera* camera) {
  activePlayerCamera = camera;
  Connect(activePlayerVehicle.get(), camera);
}

void VehicleRegistry::ReleasePlayerVehicle(const VehicleController* vehicle) {
  // A vehicle that was already replaced may release late: it no longer matches, so its successor
  // stays active.
  if (activePlayerVehicle.get() == vehicle) activePlayerVehicle.reset();
}

void VehicleRegistry::ReleasePlayerCamera(const VehicleCamera* camera) {
  if (activePlayerCamera.get() == camera) activePlayerCamera.reset();
}

void VehicleRegistry::Reset() {
  activePlayerVehicle.reset();
  activePlayerCamera.reset();
  drivingButtons.reset();
}

}  // namespace platform
