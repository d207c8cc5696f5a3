#pragma once
// Colliders: the shapes of the physical world. A collider on an object with a
// rigidbody, or below one, is part of that body; one with no body up its
// parent chain is static. Changes to a collider's fields take effect at the
// next physics step.
#include <cstdint>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

/// The shape of a collider in its own object's space, before the object's scale.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  ///< capsule axis: 0 X, 1 Y, 2 Z
  bool operator==(const ShapeDesc&) const = default;
};

/// A collider's shape placed in the world, the object's scale applied.
struct WorldShape {
  ShapeDesc::Kind kind = ShapeDesc::Kind::Box;
  Vec3 center{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 halfExtents{0.5f};    ///< box
  float radius = 0.5f;       ///< sphere, capsule
  float halfSegment = 0.0f;  ///< capsule: half the length between the caps' centres
  int axis = 1;              ///< capsule
};

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  /// A trigger reports overlaps and never pushes anything.
  bool isTrigger = false;

  /// The body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the collider; empty at the object's position while disabled.
  Bounds bounds() const;
  /// The point of the collider nearest to `worldPoint` (the point itself when inside).
  Vec3 ClosestPoint(const Vec3& worldPoint) const;
  WorldShape worldShape() const;
  /// Contacts and queries list colliders in this order.
  std::uint64_t creationIndex() const { return creationIndex_; }
  virtual ShapeDesc shape() const = 0;
  /// Whether shape() would give `d`, without making a ShapeDesc: the physics
  /// asks it of every collider each step.
  virtual bool SameShape(const ShapeDesc& d) const { return shape() == d; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ContactDispatch;
  std::uint64_t creationIndex_ = 0;
  ColliderSlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

/// A box of `size` around `center`, both in the object's space.
class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  ShapeDesc shape() const override;
  bool SameShape(const ShapeDesc& d) const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  ShapeDesc shape() const override;
  bool SameShape(const ShapeDesc& d) const override;
};

/// A capsule `height` long in total (caps included) along `direction` (0 X, 1 Y, 2 Z).
class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ShapeDesc shape() const override;
  bool SameShape(const ShapeDesc& d) const override;
};

}  // namespace platform
