/*
 * Gathers the bodies and colliders of the figure once at the start and flips them together between
 * held and limp. A hit from an object tagged "Player" makes it limp, and nothing here holds it
 * again afterwards.
 */
#include "world/ragdoll_on_collision.h"

#include "platform/physics/collision.h"

namespace game {

void RagdollOnCollision::Start() {
  if (!animator) animator = GetComponentInChildren<platform::Animator>(true);
  // Emptied first, so entries already in the lists are not kept twice beside the ones found below.
  ragdollBodies.clear();
  ragdollColliders.clear();
  for (platform::Rigidbody* b : GetComponentsInChildren<platform::Rigidbody>(true)) {
    ragdollBodies.emplace_back(b);
  }
  for (platform::Collider* c : GetComponentsInChildren<platform::Collider>(true)) {
    ragdollColliders.emplace_back(c);
  }
  SetRagdollEnabled(false);
}

void RagdollOnCollision::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  platform::Log::Error(kHitLine);
  SetRagdollEnabled(true);
}

void RagdollOnCollision::SetRagdollEnabled(bool on) {
  for (const platform::Ref<platform::Rigidbody>& b : ragdollBodies) {
    if (b) b->isKinematic = !on;
  }
  for (const platform::Ref<platform::Collider>& c : ragdollColliders) {
    if (c) c->SetEnabled(on);
  }
  if (passenger) passenger->SetEnabled(!on);
  if (animator) animator->SetEnabled(!on);
  ragdollActive = on;
}

}  // namespace game
