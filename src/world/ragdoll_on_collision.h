#pragma once
// Lets a waiting passenger fall as a ragdoll when the player's vehicle hits
// them. While the ragdoll is off the limbs are held (kinematic) and their
// colliders are off, so the figure walks as its animation and its walking
// component say; switched on, the limbs fall freely.
#include <vector>

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"

namespace platform {
struct Collision;
}

namespace game {

/// A passenger figure's ragdoll switch.
class RagdollOnCollision : public platform::Behaviour {
 public:
  static constexpr const char* kHitLine = "Player";

  platform::Ref<platform::Animator> animator;
  /// The figure's walking component (its Passenger), off while it lies limp.
  platform::Ref<platform::Behaviour> passenger;
  /// Every body and every collider of the figure and its limbs.
  std::vector<platform::Ref<platform::Rigidbody>> ragdollBodies;
  std::vector<platform::Ref<platform::Collider>> ragdollColliders;
  bool ragdollActive = false;

  void Start() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  /// On: bodies fall freely, colliders on, walking and animation off. Off: the reverse.
  void SetRagdollEnabled(bool on);
};

}  // namespace game
