#include "world/tree_fall.h"

#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace game {

void TreeFall::OnCollisionEnter(const platform::Collision& collision) {
  if (hasFallen || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  hasFallen = true;
  if (auto* body = GetComponent<platform::Rigidbody>()) {
    body->isKinematic = false;
    platform::Vec3 push = collision.relativeVelocity;
    push.y = 0.0f;
    StartRoutine(Topple(push));
  }
  platform::Destroy(&gameObject(), destroyDelay);
}

// The tree took the hit while it could not move, and a released body starts
// from rest: the push it would have had is given once the physics has let it
// go, high up, so that it falls away from the vehicle.
platform::Routine TreeFall::Topple(platform::Vec3 push) {
  co_await platform::Wait{kReleaseSeconds};
  auto* body = GetComponent<platform::Rigidbody>();
  if (!body || body->isKinematic) co_return;
  const platform::Vec3 crown = transform().position() + transform().up() * kPushHeight;
  body->AddForceAtPosition(push * body->mass * kPushShare, crown,
                           platform::Rigidbody::ForceMode::Impulse);
}

}  // namespace game
