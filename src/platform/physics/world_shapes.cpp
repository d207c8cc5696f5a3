/*
 * Turns a collider's world shape into the matching Bullet shape and gives its volume in closed
 * form, both by a switch on the kind.
 */
#include "platform/physics/world_shapes.h"

#include <algorithm>
#include <numbers>

#include "platform/physics/bullet_math.h"

namespace platform {

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
  switch (w.kind) {
    case ShapeDesc::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(w.halfExtents));
      float smallest = std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z});
      // The margin shrinks with thin boxes so it stays a small part of them: a smallest half
      // extent of 0.1 gives 0.02, and from 0.2 up it is 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(w.radius);
    case ShapeDesc::Kind::Capsule:
      // Bullet's capsule height runs between the centres of the two end caps, hence twice the half
      // segment without the radius.
      if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(w.radius, 2.0f * w.halfSegment);
      if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(w.radius, 2.0f * w.halfSegment);
      return std::make_unique<btCapsuleShape>(w.radius, 2.0f * w.halfSegment);
  }
  return std::make_unique<btSphereShape>(w.radius);
}

float Volume(const WorldShape& w) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (w.kind) {
    case ShapeDesc::Kind::Box:
      return 8.0f * w.halfExtents.x * w.halfExtents.y * w.halfExtents.z;
    case ShapeDesc::Kind::Sphere:
      return 4.0f / 3.0f * pi * w.radius * w.radius * w.radius;
    case ShapeDesc::Kind::Capsule:
      // A cylinder plus two half spheres.
      return pi * w.radius * w.radius * (2.0f * w.halfSegment + 4.0f / 3.0f * w.radius);
  }
  return 0.0f;
}

}  // namespace platform
