/*
 * Stops, holds, releases and moves the player's vehicle. No state is kept here: every function
 * looks the vehicle or camera up in the registry when called, so a caller need not track which
 * vehicle is current. Stopping, holding and control are separate steps that callers combine.
 */
#include "vehicle/player_hold.h"

#include "platform/physics/rigidbody.h"
#include "platform/present/tween/tweener.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game::player_hold {
namespace {

platform::VehicleController* ActiveVehicle() {
  return platform::VehicleRegistry::activePlayerVehicle.get();
}

platform::Rigidbody* ActiveBody() {
  platform::VehicleController* vehicle = ActiveVehicle();
  return vehicle ? vehicle->rigidbody() : nullptr;
}

}  // namespace

void StopVelocity() {
  if (platform::Rigidbody* body = ActiveBody()) body->SetVelocity(platform::Vec3{0.0f});
}

void StopVelocityInTime(float seconds) {
  // With no body at the start no tween is made, so a vehicle that appears later is not slowed by
  // this call.
  if (!ActiveBody()) return;
  // Each step asks the registry again: the tween follows whichever vehicle is
  // the player's at that moment.
  platform::Tweener::Velocity(
      [] {
        platform::Rigidbody* body = ActiveBody();
        // The getter must still return a value if the vehicle goes away in mid-tween; zero is also
        // the tween's target.
        return body ? body->velocity() : platform::Vec3{0.0f};
      },
      [](platform::Vec3 v) {
        if (platform::Rigidbody* body = ActiveBody()) body->SetVelocity(v);
      },
      platform::Vec3{0.0f}, seconds);
}

void Hold() {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->SetHeld(true);
}

void Release() {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  vehicle->SetHeld(false);
  // Hold leaves canControl alone, but Release always sets it, so control switched off through
  // SetControl(false) comes back here as well.
  vehicle->canControl = true;
}

void SetControl(bool on) {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->canControl = on;
}

void ForceThirdPerson() {
  // Written directly rather than through the camera's own change operation.
  if (platform::VehicleCamera* camera = platform::VehicleRegistry::activePlayerCamera.get()) {
    camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  }
}

void Glide(const platform::Vec3& position, const platform::Transform& pose) {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  // The transform is taken once, so unlike StopVelocityInTime the glide stays with this vehicle if
  // the player's vehicle changes meanwhile. Both tweens run side by side and end together.
  platform::Transform& t = vehicle->transform();
  platform::Tweener::Move(t, position, kGlideSeconds);
  platform::Tweener::Rotate(t, pose.eulerAngles(), kGlideSeconds, platform::RotateMode::Fast);
}

}  // namespace game::player_hold
