#include "drivingschool/ds_stop_player.h"

#include "vehicle/player_hold.h"

namespace game {

void DS_StopPlayer::StopPlayerVelocity() { player_hold::StopVelocity(); }

void DS_StopPlayer::StopPlayerVelocityInTime(float timeToStop) {
  player_hold::StopVelocityInTime(timeToStop);
}

void DS_StopPlayer::StopPlayerKinematic(float delay) {
  player_hold::ForceThirdPerson();
  player_hold::Hold();
  Invoke(kReleaseCall, delay, [this] { NonKinematic(); });
}

void DS_StopPlayer::StopPlayerKinematic(platform::Transform& positionToSet) {
  player_hold::ForceThirdPerson();
  player_hold::Hold();
  // Unlike the career's stop, the school's glide takes the marker's height too, leaves the
  // controls alone and lets the bus go again.
  player_hold::Glide(positionToSet.position(), positionToSet);
  Invoke(kReleaseCall, kGlideReleaseSeconds, [this] { NonKinematic(); });
}

void DS_StopPlayer::StopPlayerStayKinematic(platform::Transform& positionToSet) {
  StopPlayerStayKinematic();
  player_hold::Glide(positionToSet.position(), positionToSet);
}

void DS_StopPlayer::StopPlayerStayKinematic() {
  player_hold::ForceThirdPerson();
  player_hold::SetControl(false);
  player_hold::Hold();
}

void DS_StopPlayer::NonKinematic() { player_hold::Release(); }

}  // namespace game
