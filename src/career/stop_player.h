#pragma once
// Takes the player's vehicle out of the player's hands and gives it back:
// kills its speed, holds it (a kinematic body that only the game moves),
// glides it onto a pose, and frees it again. It always acts on whatever
// vehicle the registry calls the active player vehicle at that moment.
#include "platform/core/platform.h"
#include "vehicle/player_hold.h"

namespace game {

/// Holds, glides and releases the registry's active player vehicle.
class StopPlayer : public platform::Behaviour {
 public:
  /// Both tweens of a positioned hold last this long.
  static constexpr float kGlideSeconds = player_hold::kGlideSeconds;
  static constexpr const char* kReleaseCall = "NonKinematic";

  /// The most recently created StopPlayer.
  static inline platform::Ref<StopPlayer> instance;

  void Awake() override;

  /// Zeroes the vehicle's velocity once; it may roll again afterwards.
  void StopPlayerVelocity();
  /// Brings the vehicle's velocity to zero over `timeToStop` seconds, without holding it.
  void StopPlayerVelocityInTime(float timeToStop);
  /// Holds the vehicle and releases it `delay` seconds (game time) later.
  void StopPlayerKinematic(float delay);
  /// Holds the vehicle and glides it in 1 s onto the ground position and the
  /// rotation of `positionToSet`, keeping its own height; control is off until NonKinematic.
  void StopPlayerKinematic(platform::Transform& positionToSet);
  /// Holds the vehicle and glides it in 1 s onto the full pose of `positionToSet`, height included.
  void StopPlayerStayKinematic(platform::Transform& positionToSet);
  /// Holds the vehicle where it is, control off.
  void StopPlayerStayKinematic();
  /// Frees the vehicle and gives control back, whatever held it.
  void NonKinematic();
};

}  // namespace game
