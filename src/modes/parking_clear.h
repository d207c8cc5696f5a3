#pragma once
// A parking bay of the open world: the player's vehicle reaching it runs the actions
// the scene bound to it (the bay's mission is completed there).
#include "platform/core/platform.h"

namespace game {

/// Runs OnReached when the player's vehicle enters the bay.
class ParkingClear : public platform::Behaviour {
 public:
  platform::EventList OnReached;

  void OnTriggerEnter(platform::Collider& other) override;
  /// Runs OnReached without a vehicle.
  void TriggerEvent();
};

}  // namespace game
