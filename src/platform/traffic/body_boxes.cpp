#include "platform/traffic/body_boxes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"

namespace platform {

void BodyBoxes::Build(PhysicsWorld& physics, int layerMask) {
  const btCollisionWorld& world = physics.bullet();
  boxes_.clear();
  widest_ = 0.0f;
  // The same filter the look ahead's query puts every candidate through.
  const QueryFilter filter{layerMask, false, nullptr, true};
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy || !o->getUserPointer()) continue;
    // A collider with no body is static: the filter leaves it out, so skip the call.
    if (o->getUserIndex() == kColliderObject &&
        !static_cast<const ColliderSlot*>(o->getUserPointer())->body) {
      continue;
    }
    if (!filter.Accepts(o)) continue;
    boxes_.push_back({ToVec(proxy->m_aabbMin), ToVec(proxy->m_aabbMax)});
    widest_ = std::max(widest_, boxes_.back().max.x - boxes_.back().min.x);
  }
  std::sort(boxes_.begin(), boxes_.end(),
            [](const Box& a, const Box& b) { return a.min.x < b.min.x; });
}

bool BodyBoxes::AnyOverlap(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation,
                           float slack) const {
  // The turned box's world-aligned half size, as the broadphase is asked for it.
  const glm::mat3 r = glm::mat3_cast(rotation);
  Vec3 reach{slack};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) reach[i] += std::abs(r[j][i]) * halfExtents[j];
  }
  const Vec3 min = centre - reach;
  const Vec3 max = centre + reach;
  // Sorted by their left side, only the boxes starting within the widest box's
  // width left of the look's box, and not right of it, can reach into it.
  auto end = std::upper_bound(boxes_.begin(), boxes_.end(), max.x,
                              [](float x, const Box& b) { return x < b.min.x; });
  auto begin = std::lower_bound(boxes_.begin(), end, min.x - widest_,
                                [](const Box& b, float x) { return b.min.x < x; });
  for (auto it = begin; it != end; ++it) {
    if (it->max.x >= min.x && it->min.y <= max.y && it->max.y >= min.y && it->min.z <= max.z &&
        it->max.z >= min.z) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
