#pragma once
// What a behaviour hears about a physical contact.
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0.0f};
  /// Points away from the other collider, towards the receiver's.
  Vec3 normal{0.0f};
  /// Negative while the two shapes overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A collision as one side sees it: everything names the other side.
struct Collision {
  Collider* collider = nullptr;
  /// The other body's object, or the other collider's object when it has no body.
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  /// Velocity of the other side relative to the receiver at the first contact,
  /// taken before the step resolved the impact.
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
  Vec3 point{0.0f};
};

}  // namespace platform
