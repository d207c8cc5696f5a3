#include "platform/physics/physics_queries.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <optional>
#include <set>

#include "platform/physics/pair_filter.h"
#include "platform/physics/ray_shapes.h"

namespace platform {

bool QueryFilter::Accepts(const btCollisionObject* o) const {
  ObjectInfo info = Describe(o);
  if (!info.known) return false;
  if (info.trigger && !triggers) return false;
  if (ignore && info.body == ignore) return false;
  if (bodiesOnly && !info.body) return false;
  return (info.layerBits & mask) != 0;
}

bool QueryFilter::Accepts(const ColliderSlot& s) const {
  if (s.trigger && !triggers) return false;
  return LayerMask::Contains(mask, s.layer);
}

namespace {

/// Gathers the objects whose boxes the ray crosses; the shapes are then tested exactly.
struct BroadphaseRay : public btBroadphaseRayCallback {
  std::vector<const btCollisionObject*> candidates;
  BroadphaseRay(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[static_cast<std::size_t>(i)] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    candidates.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* query;
  std::set<ColliderSlot*> found;

  OverlapCallback(const QueryFilter& f, const btCollisionObject* q) : filter(f), query(q) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
    if (!s) s = ResolveSlot(other->getCollisionObject(), firstIsQuery ? i1 : i0);
    if (s && filter.Accepts(*s)) found.insert(s);
    return 0;
  }
};

}  // namespace

std::vector<RaycastHit> CastRay(btBroadphaseInterface& broadphase, const QueryFilter& filter,
                                const Vec3& origin, const Vec3& dir, float length) {
  BroadphaseRay ray(ToBt(origin), ToBt(origin + dir * length));
  broadphase.rayTest(ToBt(origin), ToBt(origin + dir * length), ray);
  std::vector<RaycastHit> hits;
  auto test = [&](ColliderSlot& s) {
    if (!filter.Accepts(s)) return;
    std::optional<RayShapeHit> h = IntersectRay(s.collider->worldShape(), origin, dir, length);
    if (!h) return;
    RaycastHit hit;
    hit.distance = h->distance;
    hit.point = origin + dir * h->distance;
    hit.normal = h->normal;
    hit.collider = s.collider;
    hit.transform = &s.collider->transform();
    hit.rigidbody = s.body ? s.body->rb : nullptr;
    hits.push_back(hit);
  };
  for (const btCollisionObject* o : ray.candidates) {
    if (!filter.Accepts(o)) continue;
    if (o->getUserIndex() == kBodyObject) {
      for (ColliderSlot* s : static_cast<BodySlot*>(o->getUserPointer())->members) test(*s);
    } else {
      test(*static_cast<ColliderSlot*>(o->getUserPointer()));
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creationIndex() < b.collider->creationIndex();
  });
  return hits;
}

std::vector<Collider*> Overlapping(btCollisionWorld& world, btCollisionObject& query,
                                   const QueryFilter& filter) {
  OverlapCallback cb(filter, &query);
  world.contactTest(&query, cb);
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderSlot* s : cb.found) out.push_back(s->collider);
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
    return a->creationIndex() < b->creationIndex();
  });
  return out;
}

}  // namespace platform
