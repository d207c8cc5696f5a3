#pragma once
// A person on the pavement: walks a loop of waypoints, waits while a vehicle
// stands right in front of them, freezes and cries while a vehicle is close,
// and goes limp and disappears when the player's vehicle runs into them.
#include <vector>

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"

namespace platform {
struct Collision;
}

namespace game {

/// A pavement pedestrian with ragdoll limbs and a scare volume.
class Pedestrian : public platform::Behaviour {
 public:
  static constexpr const char* kWalkingParameter = "IsWalking";
  static constexpr const char* kScaredParameter = "scared";
  /// The sight ray starts this far above the feet and reaches this far ahead.
  static constexpr float kEyeHeight = 1.0f;
  static constexpr float kSightDistance = 4.0f;
  static constexpr float kArrivalDistance = 0.1f;
  /// A run-over figure is removed this long after the hit.
  static constexpr float kRemoveDelay = 5.0f;
  static constexpr const char* kRagdollLine = "ragdolled now";

  /// The loop, in order.
  std::vector<platform::Ref<platform::Transform>> targetWaypoints;
  int currentWaypointIndex = 0;
  /// Units per second.
  float movementSpeed = 3.0f;
  /// Turning, as an interpolation factor per second.
  float rotationSpeed = 5.0f;
  platform::Ref<platform::Animator> _animator;
  /// Shown over the figure while it is scared.
  platform::Ref<platform::GameObject> Crying;
  bool isRagdoll = false;
  /// Every collider of the figure and its limbs.
  std::vector<platform::Ref<platform::Collider>> ragdollColliders;
  /// Walking allowed: false while a vehicle is in the scare volume.
  bool moving = false;
  /// The walk animation was stopped and has to be started again.
  bool idle = false;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  /// True when the sight ray meets the player's vehicle or a traffic car.
  bool VehicleInSight() const;
  /// True once the figure has been run over and waits for its removal.
  bool removalScheduled() const { return removalScheduled_; }

 private:
  /// VehicleInSight for the figure standing at `position`, turned by `rotation`.
  bool VehicleInSight(const platform::Vec3& position, const platform::Quat& rotation) const;
  bool Scares(const platform::Collider& other) const;
  void StopWalking();
  /// One frame's walk from `from`, turned by `rotation` (the figure's pose this frame).
  void WalkStep(const platform::Vec3& from, const platform::Quat& rotation);
  void GoLimp();
  /// Sets a parameter of the figure's animator by its hashed name.
  void SetBool(int id, bool value);

  bool removalScheduled_ = false;
};

}  // namespace game
