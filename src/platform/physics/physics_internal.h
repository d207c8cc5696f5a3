#pragma once
// The world's records of its colliders and bodies. Engine layer only: game
// code reaches the world through the components and Physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace platform {

class Rigidbody;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}
inline btTransform ToBt(const Vec3& p, const Quat& r) { return btTransform(ToBt(r), ToBt(p)); }

/// Remembers the local poses of a transform and its ancestors (up to `stop`),
/// so that a move, re-parenting or rescale anywhere on the chain is noticed
/// without the transforms telling anyone.
struct PoseWatch {
  struct Link {
    Transform* t;
    Vec3 p;
    Quat r;
    Vec3 s;
  };
  std::vector<Link> links;
  Transform* stop = nullptr;

  void Capture(Transform& from, Transform* stopAt) {
    links.clear();
    stop = stopAt;
    for (Transform* t = &from; t && t != stopAt; t = t->parent()) {
      links.push_back({t, t->localPosition, t->localRotation, t->localScale});
    }
  }
  enum class Change { None, Moved, Reparented };
  /// Moved: the same chain of transforms with another pose; Reparented: the chain itself changed.
  Change Check(Transform& from) const {
    Transform* t = &from;
    Change change = Change::None;
    for (const Link& l : links) {
      if (t != l.t) return Change::Reparented;
      if (t->localPosition != l.p || t->localRotation != l.r || t->localScale != l.s) {
        change = Change::Moved;
      }
      t = t->parent();
    }
    return t != stop ? Change::Reparented : change;
  }
  bool Changed(Transform& from) const { return Check(from) != Change::None; }
};

/// btCollisionObject user index: what its user pointer points at.
inline constexpr int kBodyObject = 1;
inline constexpr int kColliderObject = 2;

struct BodySlot;

struct ColliderSlot {
  Collider* collider = nullptr;
  std::size_t index = 0;  // in the world's list
  BodySlot* body = nullptr;
  bool member = false;  // a solid part of the body's compound
  int childIndex = -1;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers of bodies
  bool inWorld = false;
  bool dirty = true;
  ShapeDesc desc;
  bool trigger = false;
  int layer = 0;
  PoseWatch watch;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> members;
  std::vector<ColliderSlot*> triggers;
  PoseWatch watch;
  bool inWorld = false;
  bool shapeDirty = true;
  bool kinematic = false;
  bool gravity = true;
  float mass = 1.0f;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  float dampingStep = 0.0f;
  unsigned constraints = ~0u;
  float sleepThreshold = -1.0f;
  Vec3 com{0.0f};  // object space
  int layerBits = 0;
  bool sweepMove = false;  // the next pose change came through MovePosition/MoveRotation
  Vec3 preVelocity{0.0f};
  Vec3 preAngular{0.0f};
};

}  // namespace platform
