#include "drivingschool/ds_stop_player.h"

#include "platform/physics/rigidbody.h"
#include "platform/present/tween/tweener.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game {
namespace {

platform::VehicleController* ActiveVehicle() {
  return platform::VehicleRegistry::activePlayerVehicle.get();
}

platform::Rigidbody* ActiveBody() {
  platform::VehicleController* vehicle = ActiveVehicle();
  return vehicle ? vehicle->rigidbody() : nullptr;
}

}  // namespace

void DS_StopPlayer::StopPlayerVelocity() {
  if (platform::Rigidbody* body = ActiveBody()) body->SetVelocity(platform::Vec3{0.0f});
}

void DS_StopPlayer::StopPlayerVelocityInTime(float timeToStop) {
  if (!ActiveBody()) return;
  // Each step asks the registry again: the tween follows whichever vehicle is the player's.
  platform::Tweener::Velocity(
      [] {
        platform::Rigidbody* body = ActiveBody();
        return body ? body->velocity() : platform::Vec3{0.0f};
      },
      [](platform::Vec3 v) {
        if (platform::Rigidbody* body = ActiveBody()) body->SetVelocity(v);
      },
      platform::Vec3{0.0f}, timeToStop);
}

void DS_StopPlayer::StopPlayerKinematic(float delay) {
  ForceThirdPerson();
  Hold();
  Invoke(kReleaseCall, delay, [this] { NonKinematic(); });
}

void DS_StopPlayer::StopPlayerKinematic(platform::Transform& positionToSet) {
  ForceThirdPerson();
  Hold();
  Glide(positionToSet);
  Invoke(kReleaseCall, kGlideReleaseSeconds, [this] { NonKinematic(); });
}

void DS_StopPlayer::StopPlayerStayKinematic(platform::Transform& positionToSet) {
  ForceThirdPerson();
  SetControl(false);
  Hold();
  Glide(positionToSet);
}

void DS_StopPlayer::StopPlayerStayKinematic() {
  ForceThirdPerson();
  SetControl(false);
  Hold();
}

void DS_StopPlayer::NonKinematic() {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  vehicle->SetHeld(false);
  vehicle->canControl = true;
}

void DS_StopPlayer::ForceThirdPerson() {
  if (platform::VehicleCamera* camera = platform::VehicleRegistry::activePlayerCamera.get()) {
    camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  }
}

void DS_StopPlayer::Hold() {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->SetHeld(true);
}

void DS_StopPlayer::SetControl(bool on) {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->canControl = on;
}

void DS_StopPlayer::Glide(const platform::Transform& pose) {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  platform::Transform& t = vehicle->transform();
  platform::Tweener::Move(t, pose.position(), kGlideSeconds);
  platform::Tweener::Rotate(t, pose.eulerAngles(), kGlideSeconds, platform::RotateMode::Fast);
}

}  // namespace game
