/*
 * Keeps a trigger volume on the figure while it is active and not yet limp, and turns a moving
 * body's entry into a hit on the target.
 */
#include "world/ragdoll_on_collision_relay.h"

#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace game {

void RagdollOnCollisionRelay::LateUpdate() {
  RagdollOnCollision* ragdoll = target.get();
  const bool standing =
      ragdoll && ragdoll->gameObject().activeInHierarchy() && !ragdoll->ragdollActive;
  if (volume && volume->enabled() != standing) volume->SetEnabled(standing);
  if (standing) transform().SetPosition(ragdoll->transform().position());
}

void RagdollOnCollisionRelay::OnTriggerEnter(platform::Collider& other) {
  RagdollOnCollision* ragdoll = target.get();
  if (!ragdoll || ragdoll->ragdollActive) return;
  platform::Rigidbody* body = other.attachedRigidbody();
  if (!body || body->isKinematic) return;
  // The hit names the body's object, not the collider's, because the target checks the "Player"
  // tag on that object.
  platform::Collision hit;
  hit.collider = &other;
  hit.gameObject = &body->gameObject();
  hit.rigidbody = body;
  hit.transform = &body->transform();
  ragdoll->OnCollisionEnter(hit);
}

}  // namespace game
