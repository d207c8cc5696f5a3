#include "career/stop_player.h"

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

void StopPlayer::Awake() { instance = this; }

void StopPlayer::StopPlayerVelocity() {
  if (platform::Rigidbody* body = ActiveBody()) body->SetVelocity(platform::Vec3{0.0f});
}

void StopPlayer::StopPlayerVelocityInTime(float timeToStop) {
  if (!ActiveBody()) return;
  // Each step asks the registry again: the tween follows whichever vehicle is
  // the player's at that moment.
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

void StopPlayer::StopPlayerKinematic(float delay) {
  ForceThirdPerson();
  Hold();
  Invoke(kReleaseCall, delay, [this] { NonKinematic(); });
}

void StopPlayer::StopPlayerKinematic(platform::Transform& positionToSet) {
  ForceThirdPerson();
  Hold();
  if (platform::VehicleController* vehicle = ActiveVehicle()) {
    const platform::Vec3 target = positionToSet.position();
    Glide({target.x, vehicle->transform().position().y, target.z}, positionToSet);
  }
  SetControl(false);
}

void StopPlayer::StopPlayerStayKinematic(platform::Transform& positionToSet) {
  ForceThirdPerson();
  SetControl(false);
  Hold();
  Glide(positionToSet.position(), positionToSet);
}

void StopPlayer::StopPlayerStayKinematic() {
  ForceThirdPerson();
  SetControl(false);
  Hold();
}

void StopPlayer::NonKinematic() {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  vehicle->SetHeld(false);
  vehicle->canControl = true;
}

void StopPlayer::ForceThirdPerson() {
  // Written directly rather than through the camera's own change operation.
  if (platform::VehicleCamera* camera = platform::VehicleRegistry::activePlayerCamera.get()) {
    camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  }
}

void StopPlayer::Hold() {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->SetHeld(true);
}

void StopPlayer::SetControl(bool on) {
  if (platform::VehicleController* vehicle = ActiveVehicle()) vehicle->canControl = on;
}

void StopPlayer::Glide(const platform::Vec3& position, const platform::Transform& pose) {
  platform::VehicleController* vehicle = ActiveVehicle();
  if (!vehicle) return;
  platform::Transform& t = vehicle->transform();
  platform::Tweener::Move(t, position, kGlideSeconds);
  platform::Tweener::Rotate(t, pose.eulerAngles(), kGlideSeconds, platform::RotateMode::Fast);
}

}  // namespace game
