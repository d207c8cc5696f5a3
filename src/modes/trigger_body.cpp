/*
 * Asks for the attached rigidbody first, since a collider may sit on a child of the body's object.
 */
#include "modes/trigger_body.h"

#include "platform/physics/rigidbody.h"

namespace game {

platform::GameObject& BodyObject(platform::Collider& collider) {
  if (platform::Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
  return collider.gameObject();
}

}  // namespace game
