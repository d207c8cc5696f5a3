#pragma once
// Carried by the vehicles: a hit on a stop-side walker makes it go limp.
#include "platform/core/platform.h"

namespace platform {
struct Collision;
}

namespace game {

/// Turns a vehicle's hit on a walker (tagged "Passenger", with a Passengers) into its ragdoll.
class PassengerCollisionHandler : public platform::Behaviour {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game
