#pragma once
// The way a hit reaches a waiting passenger's ragdoll: the figure's own
// colliders are off while it walks, so a trigger that follows it passes the
// player's moving vehicle on as a hit. A held bus (at a stop, with its doors
// open and the passengers walking into it) hits nobody.
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "world/ragdoll_on_collision.h"

namespace game {

/// Follows a passenger figure and hands the player's hit to its RagdollOnCollision.
class RagdollOnCollisionRelay : public platform::Behaviour {
 public:
  platform::Ref<RagdollOnCollision> target;
  /// The relay's own trigger, on only while the figure stands in the world.
  platform::Ref<platform::Collider> volume;

  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
