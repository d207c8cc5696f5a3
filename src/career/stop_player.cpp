/*
 * Passes each request on to the player_hold functions; the class itself keeps nothing about a hold
 * except the pending release call. The holding methods force third person and hold the vehicle,
 * and some also glide it or switch control off. NonKinematic releases it again.
 */
#include "career/stop_player.h"

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "vehicle/player_hold.h"

namespace game {

void StopPlayer::Awake() { instance = this; }

void StopPlayer::StopPlayerVelocity() { player_hold::StopVelocity(); }

void StopPlayer::StopPlayerVelocityInTime(float timeToStop) {
  player_hold::StopVelocityInTime(timeToStop);
}

void StopPlayer::StopPlayerKinematic(float delay) {
  player_hold::ForceThirdPerson();
  player_hold::Hold();
  // Only this overload schedules its own release; the other holds last until NonKinematic is
  // called.
  Invoke(kReleaseCall, delay, [this] { NonKinematic(); });
}

void StopPlayer::StopPlayerKinematic(platform::Transform& positionToSet) {
  player_hold::ForceThirdPerson();
  player_hold::Hold();
  // The career's stop keeps the bus at its own height: the kerb, not the marker, decides it.
  if (platform::VehicleController* vehicle = platform::VehicleRegistry::activePlayerVehicle.get()) {
    // A bus at height 0.5 sent to a marker at (10, 0, 20) glides to (10, 0.5, 20).
    const platform::Vec3 target = positionToSet.position();
    player_hold::Glide({target.x, vehicle->transform().position().y, target.z}, positionToSet);
  }
  player_hold::SetControl(false);
}

void StopPlayer::StopPlayerStayKinematic(platform::Transform& positionToSet) {
  StopPlayerStayKinematic();
  player_hold::Glide(positionToSet.position(), positionToSet);
}

void StopPlayer::StopPlayerStayKinematic() {
  player_hold::ForceThirdPerson();
  player_hold::SetControl(false);
  player_hold::Hold();
}

void StopPlayer::NonKinematic() { player_hold::Release(); }

}  // namespace game
