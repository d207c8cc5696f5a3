#pragma once
// Rays and overlaps against the world's colliders: candidates come from
// Bullet's broadphase, then each collider's shape is tested exactly. Results
// are ordered for determinism (rays by distance, overlaps by creation).
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"

namespace platform {

/// Which colliders a query may report.
struct QueryFilter {
  int mask;
  bool triggers;
  const BodySlot* ignore;   // leaves one body and its triggers out (a vehicle's wheels)
  bool bodiesOnly = false;  // leaves static colliders out before any shape is tested
  [[nodiscard]] bool Accepts(const btCollisionObject* o) const;
  [[nodiscard]] bool Accepts(const ColliderSlot& s) const;
};

/// Every collider the ray crosses within `length` of `origin` along the unit `dir`, nearest first.
[[nodiscard]] std::vector<RaycastHit> CastRay(btBroadphaseInterface& broadphase,
                                              const QueryFilter& filter, const Vec3& origin,
                                              const Vec3& dir, float length);

/// The colliders touching `query`'s shape at its pose, in creation order:
/// broadphase boxes, then a yes-or-no test of each shape (overlap_shapes.h).
[[nodiscard]] std::vector<Collider*> Overlapping(btCollisionWorld& world, btCollisionObject& query,
                                                 const QueryFilter& filter);
/// The same through Bullet's full contact test, contact points and all: what
/// Overlapping falls back on for a shape its quick tests cannot settle.
[[nodiscard]] std::vector<Collider*> OverlappingByContacts(btCollisionWorld& world,
                                                           btCollisionObject& query,
                                                           const QueryFilter& filter);

}  // namespace platform
