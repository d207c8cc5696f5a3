/*
 * Answers ray and overlap queries in two stages: Bullet's broadphase gathers objects by their
 * boxes, then the shapes of the accepted ones are tested. QueryFilter is applied twice, first to
 * the whole object and then to the single collider, because a body's object stands for several
 * colliders. Rays are tested against the colliders' own world shapes; overlaps use the quick shape
 * tests and fall back on Bullet's contact algorithms when those are unsure. Results are sorted at
 * the end, since neither the broadphase nor a set of pointers gives a repeatable order.
 */
#include "platform/physics/physics_queries.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <optional>
#include <set>

#include "platform/physics/overlap_shapes.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/ray_shapes.h"

namespace platform {

// For a body one matching layer bit is enough to let the whole object through; its parts are then
// checked one by one by the other overload. A null ignore leaves out no body, and bodiesOnly drops
// colliders that have none.
bool QueryFilter::Accepts(const btCollisionObject* o) const {
  ObjectInfo info = Describe(o);
  if (!info.known) return false;
  if (info.trigger && !triggers) return false;
  if (ignore && info.body == ignore) return false;
  if (bodiesOnly && !info.body) return false;
  return (info.layerBits & mask) != 0;
}

// Leaves out ignore and bodiesOnly, which depend on the body and so were settled when the object
// was accepted.
bool QueryFilter::Accepts(const ColliderSlot& s) const {
  if (s.trigger && !triggers) return false;
  return LayerMask::Contains(mask, s.layer);
}

namespace {

/// Gathers the objects whose boxes the ray crosses; the shapes are then tested exactly.
struct BroadphaseRay : public btBroadphaseRayCallback {
  std::vector<const btCollisionObject*> candidates;
  // The two ends must differ, as their difference is normalised.
  BroadphaseRay(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero. A ray straight down,
      // (0, -1, 0), gives inverses (large, -1, large) and signs 0, 1, 0.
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
    // Bullet also reports points where the shapes are near but still apart; a distance of exactly
    // zero counts as touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the query as either side, so the other side's wrapper and child index are
    // picked together.
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
    if (!s) s = ResolveSlot(other->getCollisionObject(), firstIsQuery ? i1 : i0);
    if (s && filter.Accepts(*s)) found.insert(s);
    return 0;
  }
};

}  // namespace

// The direction must be of unit length for the hit distances to be world distances, since both the
// ray's end and the hit points are measured along it.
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
    // Accepted objects are known, so the user pointer is set and the index is one of two kinds. A
    // body's triggers are not among its members: they have collision objects of their own and
    // arrive by the other branch.
    if (o->getUserIndex() == kBodyObject) {
      for (ColliderSlot* s : static_cast<BodySlot*>(o->getUserPointer())->members) test(*s);
    } else {
      test(*static_cast<ColliderSlot*>(o->getUserPointer()));
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    // Equal distances fall back on creation order, because std::sort may otherwise leave ties in
    // any order.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creationIndex() < b.collider->creationIndex();
  });
  return hits;
}

namespace {

/// Gathers the objects whose boxes meet a box. The world's queries come many
/// a step, so the search keeps its node stack and list from one to the next
/// instead of allocating them each time.
class BroadphaseBox : public btDbvt::ICollide {
 public:
  // The returned list belongs to this object and is overwritten by the next search.
  const std::vector<btCollisionObject*>& Find(btBroadphaseInterface& broadphase,
                                              const btVector3& lo, const btVector3& hi) {
    candidates_.clear();
    // Walking the trees directly lets the kept node stack be used. The dynamic and fixed objects
    // sit in separate trees, so both are searched; any other broadphase goes through its general
    // box test.
    if (auto* dbvt = dynamic_cast<btDbvtBroadphase*>(&broadphase)) {
      const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
      for (const btDbvt& set : dbvt->m_sets)
        set.collideTVNoStackAlloc(set.m_root, bounds, stack_, *this);
    } else {
      Relay relay{candidates_};
      broadphase.aabbTest(lo, hi, relay);
    }
    return candidates_;
  }
  void Process(const btDbvtNode* leaf) override {
    candidates_.push_back(static_cast<btCollisionObject*>(
        static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject));
  }

 private:
  struct Relay : public btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>& out;
    explicit Relay(std::vector<btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
      out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  };
  std::vector<btCollisionObject*> candidates_;
  btNodeStack stack_;
};

/// The parts of `o` the query's shape overlaps, into `found`. A body's parts
/// are the children of its compound; a part the quick tests cannot settle
/// sends the whole object through the contact algorithms.
void TestObject(btCollisionWorld& world, btCollisionObject& query, btCollisionObject& o,
                OverlapCallback& exact, std::vector<ColliderSlot*>& found) {
  const btCollisionShape& queryShape = *query.getCollisionShape();
  const btTransform& queryPose = query.getWorldTransform();
  btVector3 queryMin;
  btVector3 queryMax;
  queryShape.getAabb(queryPose, queryMin, queryMax);
  // Returns whether the question was settled, not whether the shapes overlap: a part that overlaps
  // but is filtered out still counts as settled.
  auto part = [&](const btCollisionShape& shape, const btTransform& pose, ColliderSlot* slot) {
    OverlapAnswer answer = TestOverlap(queryShape, queryPose, shape, pose);
    if (answer == OverlapAnswer::Yes && slot && exact.filter.Accepts(*slot)) found.push_back(slot);
    return answer != OverlapAnswer::Unsure;
  };
  const btCollisionShape* shape = o.getCollisionShape();
  bool settled = true;
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // Stops at the first unsure part. Parts already added may then be reported again by the
    // contact test, and the caller removes such repeats.
    for (int i = 0; i < compound->getNumChildShapes() && settled; ++i) {
      const btCollisionShape& child = *compound->getChildShape(i);
      btTransform pose = o.getWorldTransform() * compound->getChildTransform(i);
      btVector3 childMin;
      btVector3 childMax;
      child.getAabb(pose, childMin, childMax);
      if (!TestAabbAgainstAabb2(queryMin, queryMax, childMin, childMax)) continue;
      settled = part(child, pose, static_cast<ColliderSlot*>(child.getUserPointer()));
    }
  } else {
    auto* slot = static_cast<ColliderSlot*>(shape->getUserPointer());
    // A shape without a slot of its own is resolved through its object, which works for a lone
    // collider or a body with one member.
    settled = part(*shape, o.getWorldTransform(), slot ? slot : ResolveSlot(&o, -1));
  }
  if (!settled) world.contactPairTest(&query, &o, exact);
}

}  // namespace

// The query's shape and world transform must be set beforehand, as the search box is worked out
// from them.
std::vector<Collider*> Overlapping(btCollisionWorld& world, btCollisionObject& query,
                                   const QueryFilter& filter) {
  btVector3 queryMin;
  btVector3 queryMax;
  query.getCollisionShape()->getAabb(query.getWorldTransform(), queryMin, queryMax);
  // One search at a time per thread: nothing in it calls back into the game.
  thread_local BroadphaseBox box;
  OverlapCallback exact(filter, &query);
  std::vector<ColliderSlot*> found;
  for (btCollisionObject* o : box.Find(*world.getBroadphase(), queryMin, queryMax)) {
    if (o == &query || !filter.Accepts(o)) continue;
    TestObject(world, query, *o, exact, found);
  }
  // Contact test results gather in the callback's own set, so they are merged before sorting. The
  // sort must precede std::unique, which removes only neighbouring repeats.
  found.insert(found.end(), exact.found.begin(), exact.found.end());
  std::sort(found.begin(), found.end(), [](const ColliderSlot* a, const ColliderSlot* b) {
    return a->collider->creationIndex() < b->collider->creationIndex();
  });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

// Puts the whole query to Bullet's contact test, without the quick shape tests. The set already
// holds each collider once but is ordered by address, hence the sort.
std::vector<Collider*> OverlappingByContacts(btCollisionWorld& world, btCollisionObject& query,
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
