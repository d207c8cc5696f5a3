#pragma once
// A walking figure around the stops and streets of a career level: it patrols
// a loop of waypoints, waits while a vehicle stands right in front of it, and
// goes limp as a ragdoll when a vehicle hits it. Unlike the mission cast
// (Passenger) it never boards.
#include <vector>

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"

namespace game {

/// A stop-side walker with ragdoll limbs.
class Passengers : public platform::Behaviour {
 public:
  static constexpr const char* kWalkingParameter = "IsWalking";
  static constexpr float kEyeHeight = 2.0f;
  static constexpr float kSightDistance = 4.0f;
  static constexpr float kArrivalDistance = 0.1f;

  /// The most recently created walker.
  static inline platform::Ref<Passengers> instance;

  /// The patrol loop.
  std::vector<platform::Ref<platform::Transform>> targetWaypoints;
  int currentWaypointIndex = 0;
  /// Units per second.
  float movementSpeed = 3.0f;
  float rotationSpeed = 5.0f;
  platform::Ref<platform::Animator> _animator;
  /// The limbs: every collider of the figure's descendants.
  std::vector<platform::Ref<platform::Collider>> ragdolParts;
  /// Set once the figure has gone limp; it then walks no more.
  bool isRagdoll = false;
  /// The walk animation is off. Cleared on creation, when the walk animation starts.
  bool idle = true;

  void Awake() override;
  void Update() override;

  /// Lets the figure go limp: the limbs become solid and fall under their own bodies.
  void TurnOnRagdoll();

 private:
  /// Whether the figure standing at `position`, turned by `rotation`, sees a vehicle ahead.
  bool VehicleInSight(const platform::Vec3& position, const platform::Quat& rotation) const;
  void StopMovement();
  /// One frame's walk from `from`, turned by `rotation` (the figure's pose this frame).
  void Walk(const platform::Vec3& from, const platform::Quat& rotation);
  void SetWalking(bool walking);
};

}  // namespace game
