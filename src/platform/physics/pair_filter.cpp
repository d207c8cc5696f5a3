/*
 * Maps Bullet collision objects back to the world's collider and body records, and decides from
 * those records whether two objects may pair. Describe reads the kind of record from the user
 * index and the record itself from the user pointer; the broadphase filter works on that summary
 * and asks the layer table last. Parts inside compounds go through Bullet's global callbacks
 * instead, which reach the same table through a file-level pointer.
 */
#include "platform/physics/pair_filter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace platform {
namespace {

// Bullet asks about compound parts through a global callback: it consults the
// table of the filter that installed it.
const LayerTable* g_layers = nullptr;

bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!g_layers || !sa || !sb) return true;
  return g_layers->Collide(sa->layer, sb->layer);
}

}  // namespace

ObjectInfo Describe(const btCollisionObject* o) {
  ObjectInfo info;
  if (!o || !o->getUserPointer()) return info;
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodySlot*>(o->getUserPointer());
    info.known = true;
    info.body = b;
    info.dynamic = !b->kinematic;
    info.layerBits = b->layerBits;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
    info.known = true;
    info.body = s->body;
    info.trigger = s->trigger;
    info.layerBits = LayerMask::Bit(s->layer);
  }
  return info;
}

// A child index outside the member list still has a clear answer when the body has one member;
// with several the part cannot be told, so the result is null.
ColliderSlot* ResolveSlot(const btCollisionObject* o, int child) {
  if (!o || !o->getUserPointer()) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderSlot*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodySlot*>(o->getUserPointer());
  if (child >= 0 && child < static_cast<int>(b->members.size())) {
    return b->members[static_cast<std::size_t>(child)];
  }
  return b->members.size() == 1 ? b->members.front() : nullptr;
}

bool LayerTable::Collide(int a, int b) const {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return true;
  return (collides_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}

// Each layer set in aBits selects a row, tested against all of bBits at once: 0x500 reads rows 8
// and 10. The shift is unsigned, so bit 31 brings in no sign bits and the loop ends by row 31. An
// empty mask collides with nothing.
bool LayerTable::BitsCollide(int aBits, int bBits) const {
  auto a = static_cast<std::uint32_t>(aBits);
  auto b = static_cast<std::uint32_t>(bBits);
  for (int layer = 0; a != 0; ++layer, a >>= 1) {
    if ((a & 1u) && (collides_[static_cast<std::size_t>(layer)] & b)) return true;
  }
  return false;
}

// BitsCollide reads only the rows of its first argument, so both rows are written to keep the
// answer independent of the pair's order.
void LayerTable::Set(int a, int b, bool collide) {
  auto set = [&](int x, int y) {
    std::uint32_t bit = std::uint32_t{1} << static_cast<unsigned>(y);
    auto& row = collides_[static_cast<std::size_t>(x)];
    row = collide ? (row | bit) : (row & ~bit);
  };
  set(a, b);
  set(b, a);
}

PairFilter::PairFilter(const LayerTable& layers) : layers_(layers) {
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
  g_layers = &layers_;
}

PairFilter::~PairFilter() {
  // A filter over another table may have been installed since; its pointer must stay.
  if (g_layers == &layers_) g_layers = nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  ObjectInfo a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
  ObjectInfo b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a.known || !b.known) {
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
  if (!a.body && !b.body) return false;
  if (a.body && a.body == b.body) return false;
  if (a.body && b.body && a.body->figure == b.body->figure) return false;
  auto groundUnderKinematicTrigger = [](const ObjectInfo& trigger, const ObjectInfo& other) {
    return trigger.trigger && trigger.body && trigger.body->kinematic && !other.body &&
           !other.trigger;
  };
  if (groundUnderKinematicTrigger(a, b) || groundUnderKinematicTrigger(b, a)) return false;
  // Triggers pass here even when neither side is dynamic.
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return layers_.BitsCollide(a.layerBits, b.layerBits);
}

}  // namespace platform
