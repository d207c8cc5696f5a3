#pragma once
// The damage bill of the player's vehicle: every traffic car it runs into and
// every new knock against a building adds to the saved "Expenses".
#include <map>

#include "platform/core/platform.h"

namespace game {

/// On the player's vehicle. A traffic car that comes into the vehicle's volume
/// costs 15 and is thrown off the road to (0, 2, 0), where the traffic picks
/// it up again; each new contact with a building costs 7.
class TrafficCollision : public platform::Behaviour {
 public:
  static constexpr float kTrafficCarCost = 15.0f;
  static constexpr float kBuildingCost = 7.0f;
  static inline const platform::Vec3 kOffTheRoad{0.0f, 2.0f, 0.0f};

  void OnTriggerEnter(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  static void AddExpenses(float amount);
  /// The physics step each car was last billed in: a car that touches the
  /// vehicle with its body and its volume in one step is one car, not two.
  std::map<const platform::GameObject*, double> billed_;
};

}  // namespace game
