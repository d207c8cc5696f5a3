// The step's touching collider pairs, read from Bullet's contact manifolds.
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {
// A new pair must really touch; a touching pair lasts while Bullet keeps its
// contact points (up to the breaking threshold), so resting contacts don't flicker.
constexpr float kEnterDistance = 1e-3f;
}  // namespace

Vec3 PhysicsWorld::Impl::VelocityAt(const Collider& c, const Vec3& p) const {
  ColliderSlot* s = c.slot_;
  if (!s || !s->body) return Vec3(0.0f);
  BodySlot& b = *s->body;
  Vec3 arm = p - ToVec(b.body->getCenterOfMassPosition());
  if (b.kinematic) {
    return ToVec(b.body->getLinearVelocity()) +
           glm::cross(ToVec(b.body->getAngularVelocity()), arm);
  }
  return b.preVelocity + glm::cross(b.preAngular, arm);
}

std::vector<Touch> PhysicsWorld::Impl::GatherTouches() const {
  std::vector<Touch> found;
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // A manifold belongs to one pair of colliders (a compound has one per child).
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderSlot* s0 = ResolveSlot(o0, first.m_index0);
    ColliderSlot* s1 = ResolveSlot(o1, first.m_index1);
    if (!s0 || !s1 || s0 == s1) continue;
    bool swap = s0->collider->creationIndex() > s1->collider->creationIndex();
    ColliderSlot* sa = swap ? s1 : s0;
    ColliderSlot* sb = swap ? s0 : s1;
    PairKey key{sa->collider->creationIndex(), sb->collider->creationIndex()};
    float limit = contacts.Touching(key) ? m->getContactBreakingThreshold() : kEnterDistance;
    Touch t;
    t.key = key;
    t.a = sa->collider;
    t.b = sb->collider;
    t.trigger = sa->trigger || sb->trigger;
    bool touches = false;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      touches = true;
      if (t.trigger) break;
      ContactPoint cp;
      cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from body1 towards body0
      cp.normal = swap ? -normal : normal;
      cp.separation = pt.getDistance();
      cp.thisCollider = t.a;
      cp.otherCollider = t.b;
      if (t.contacts.empty()) {
        t.relativeVelocity = VelocityAt(*t.b, cp.point) - VelocityAt(*t.a, cp.point);
      }
      t.contacts.push_back(cp);
    }
    if (touches) found.push_back(std::move(t));
  }
  return found;
}

}  // namespace platform
