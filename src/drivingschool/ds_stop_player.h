#pragma once
// Takes the player's bus out of the player's hands and gives it back: kills
// its speed, holds it (a kinematic body only the game moves), glides it onto a
// pose and frees it. It acts on whatever vehicle the registry calls the active
// player vehicle at that moment; the destination parks the bus with it.
#include "platform/core/platform.h"
#include "vehicle/player_hold.h"

namespace game {

/// Holds, glides and releases the registry's active player vehicle.
class DS_StopPlayer : public platform::Behaviour {
 public:
  static constexpr float kGlideSeconds = player_hold::kGlideSeconds;
  /// A positioned hold lets the bus go this long after it started.
  static constexpr float kGlideReleaseSeconds = 2.0f;
  static constexpr const char* kReleaseCall = "NonKinematic";

  static inline platform::Ref<DS_StopPlayer> instance;

  void Awake() override { instance = this; }

  void StopPlayerVelocity();
  /// Brings the velocity to zero over `timeToStop` seconds, without holding the bus.
  void StopPlayerVelocityInTime(float timeToStop);
  /// Holds the bus and releases it `delay` seconds later.
  void StopPlayerKinematic(float delay);
  /// Holds the bus, glides it onto the full pose of `positionToSet` in 1 s, frees it after 2 s.
  void StopPlayerKinematic(platform::Transform& positionToSet);
  /// Holds the bus with control off and glides it onto `positionToSet`; it stays held.
  void StopPlayerStayKinematic(platform::Transform& positionToSet);
  /// Holds the bus where it is, control off.
  void StopPlayerStayKinematic();
  /// Frees the bus and gives control back.
  void NonKinematic();
};

}  // namespace game
