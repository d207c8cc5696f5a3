/*
 * Turns the colliders' local fields into world shapes and answers geometric questions about them.
 * Each kind reports its unscaled fields through shape(); worldShape() adds the transform's pose
 * and scale, and bounds() and ClosestPoint() work from that result. SameShape() tells whether the
 * fields still match an earlier description. Enabling registers a collider with the PhysicsWorld,
 * disabling unregisters it, and destruction makes the world forget it.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {
// Smallest half extent or radius, so a zero size or scale still gives a shape with some thickness.
constexpr float kMinDimension = 1e-4f;

std::uint64_t NextCreationIndex() {
  static std::uint64_t next = 1;
  return next++;
}

Vec3 AxisVector(int axis) {
  Vec3 v{0.0f};
  v[std::clamp(axis, 0, 2)] = 1.0f;
  return v;
}
}  // namespace

Collider::Collider() : creationIndex_(NextCreationIndex()) {}

Collider::~Collider() {
  if (world_) world_->Forget(*this);
}

void Collider::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

// Nearest active Rigidbody from this object upwards; a disabled one is passed over and the search
// goes on above it.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

WorldShape Collider::worldShape() const {
  ShapeDesc d = shape();
  const Transform& t = transform();
  Vec3 lossy = t.lossyScale();
  Vec3 scale = glm::abs(lossy);
  WorldShape w;
  w.kind = d.kind;
  w.rotation = t.rotation();
  // The centre uses the signed scale and the sizes the absolute one: at scale -1 on x, a centre of
  // x = 2 moves to -2 while the extents stay positive.
  w.center = t.position() + w.rotation * (d.center * lossy);
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      w.halfExtents = glm::max(glm::abs(d.size) * scale * 0.5f, Vec3(kMinDimension));
      break;
    case ShapeDesc::Kind::Sphere:
      // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1,3,2)
      // becomes 1.5.
      w.radius =
          std::max(std::abs(d.radius) * std::max({scale.x, scale.y, scale.z}), kMinDimension);
      break;
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float side = 0.0f;
      for (int i = 0; i < 3; ++i) {
        if (i != axis) side = std::max(side, scale[i]);
      }
      w.axis = axis;
      w.radius = std::max(std::abs(d.radius) * side, kMinDimension);
      // The height includes both round ends: height 2 and radius 0.5 leave a half segment of 0.5.
      // A capsule no taller than its diameter gets 0 and is a sphere.
      w.halfSegment = std::max(0.0f, std::abs(d.height) * scale[axis] * 0.5f - w.radius);
      break;
    }
  }
  return w;
}

Bounds Collider::bounds() const {
  // An inactive collider reports an empty box at its transform's position, without the collider's
  // centre offset.
  if (!isActiveAndEnabled()) return {transform().position(), Vec3(0.0f)};
  WorldShape w = worldShape();
  switch (w.kind) {
    case ShapeDesc::Kind::Box: {
      glm::mat3 r = glm::mat3_cast(w.rotation);
      Vec3 e{0.0f};
      for (int i = 0; i < 3; ++i) {
        // Adds up how far each box axis reaches along world axis i (glm indexes the column first).
        // A unit cube turned 45 degrees about Y reaches 0.5 * 0.707 * 2 = 0.707 on x.
        for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * w.halfExtents[j];
      }
      return {w.center, e * 2.0f};
    }
    case ShapeDesc::Kind::Sphere:
      return {w.center, Vec3(w.radius * 2.0f)};
    case ShapeDesc::Kind::Capsule: {
      Vec3 tip = glm::abs(w.rotation * AxisVector(w.axis)) * w.halfSegment;
      return {w.center, (tip + Vec3(w.radius)) * 2.0f};
    }
  }
  return {w.center, Vec3(0.0f)};
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
  WorldShape w = worldShape();
  switch (w.kind) {
    case ShapeDesc::Kind::Box: {
      // In the box's own frame the closest point is a clamp per axis, which leaves a point inside
      // unchanged.
      Vec3 local = glm::inverse(w.rotation) * (p - w.center);
      Vec3 clamped = glm::clamp(local, -w.halfExtents, w.halfExtents);
      return w.center + w.rotation * clamped;
    }
    case ShapeDesc::Kind::Sphere: {
      Vec3 d = p - w.center;
      float len = glm::length(d);
      // A point inside comes back as it is. The division is reached only when len exceeds the
      // radius, which is above zero.
      return len <= w.radius ? p : w.center + d * (w.radius / len);
    }
    case ShapeDesc::Kind::Capsule: {
      Vec3 axis = w.rotation * AxisVector(w.axis);
      // Finds the nearest point on the inner segment; from there the capsule is treated like a
      // sphere around that point.
      float along = std::clamp(glm::dot(p - w.center, axis), -w.halfSegment, w.halfSegment);
      Vec3 core = w.center + axis * along;
      Vec3 d = p - core;
      float len = glm::length(d);
      return len <= w.radius ? p : core + d * (w.radius / len);
    }
  }
  return p;
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center;
  d.size = size;
  return d;
}

// The fields a kind of collider does not use keep ShapeDesc's defaults in the
// shape the world was built from, so only the used ones can differ.
bool BoxCollider::SameShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Box && d.center == center && d.size == size;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

bool SphereCollider::SameShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Sphere && d.center == center && d.radius == radius;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

bool CapsuleCollider::SameShape(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Capsule && d.center == center && d.radius == radius &&
         d.height == height && d.direction == direction;
}

}  // namespace platform
