#include "platform/traffic/body_boxes.h"

#include <algorithm>
#include <cmath>

#include <memory>

#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

void BodyBoxes::Build(PhysicsWorld& physics, int layerMask) {
  // What the look's own query would bring in before it tests anything (the
  // game's changes since the step), so the boxes are those it would see.
  physics.impl().PrepareQuery(QueryTriggerInteraction::Ignore);
  gathered_.clear();
  widest_ = 0.0f;
  // What the look ahead's query may report: solid parts of bodies on the mask.
  // Those all sit in their body's own collision object (a collider of a body
  // has an object of its own only as a trigger, and static colliders have no
  // body), so the bodies alone are walked, not every object of the world.
  for (const std::unique_ptr<BodySlot>& slot : physics.impl().bodies) {
    if ((slot->layerBits & layerMask) == 0) continue;
    const btRigidBody* body = slot->body.get();
    const btBroadphaseProxy* proxy = body ? body->getBroadphaseHandle() : nullptr;
    if (!proxy) continue;
    gathered_.push_back({ToVec(proxy->m_aabbMin), ToVec(proxy->m_aabbMax)});
    widest_ = std::max(widest_, gathered_.back().max.x - gathered_.back().min.x);
  }
  SortOrder();
  boxes_.clear();
  for (std::size_t i : order_) boxes_.push_back(gathered_[i]);
}

void BodyBoxes::SortOrder() {
  auto left = [this](std::size_t i) { return gathered_[i].min.x; };
  if (order_.size() != gathered_.size()) {
    order_.resize(gathered_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return left(a) < left(b); });
    return;
  }
  // The same bodies as at the last step, most of them standing or barely
  // moved: last step's order is all but sorted already, and an insertion sort
  // finishes it in about one pass. (Should the bodies have changed, it still
  // sorts, only with more moves.)
  for (std::size_t i = 1; i < order_.size(); ++i) {
    const std::size_t index = order_[i];
    const float x = left(index);
    std::size_t j = i;
    for (; j > 0 && left(order_[j - 1]) > x; --j) order_[j] = order_[j - 1];
    order_[j] = index;
  }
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
  // A look that runs along a diagonal street has a world-aligned box far
  // wider than itself: a box within that reach is tested against the look's
  // own sides too, and one wholly beyond any of them is left out.
  const Vec3 grown = halfExtents + Vec3{slack};
  auto beside = [&](const Box& b) {
    const Vec3 middle = (b.min + b.max) * 0.5f - centre;
    const Vec3 half = (b.max - b.min) * 0.5f;
    for (int j = 0; j < 3; ++j) {
      const Vec3 axis = r[j];
      const float apart = std::abs(glm::dot(middle, axis));
      const float spread =
          std::abs(axis.x) * half.x + std::abs(axis.y) * half.y + std::abs(axis.z) * half.z;
      if (apart > grown[j] + spread) return true;
    }
    return false;
  };
  // Sorted by their left side, only the boxes starting within the widest box's
  // width left of the look's box, and not right of it, can reach into it.
  auto end = std::upper_bound(boxes_.begin(), boxes_.end(), max.x,
                              [](float x, const Box& b) { return x < b.min.x; });
  auto begin = std::lower_bound(boxes_.begin(), end, min.x - widest_,
                                [](const Box& b, float x) { return b.min.x < x; });
  for (auto it = begin; it != end; ++it) {
    if (it->max.x >= min.x && it->min.y <= max.y && it->max.y >= min.y && it->min.z <= max.z &&
        it->max.z >= min.z && !beside(*it)) {
      return true;
    }
  }
  return false;
}

bool BodyBoxes::AnyInside(PhysicsWorld& physics, const Vec3& centre, float radius, int layerMask) {
  physics.impl().PrepareQuery(QueryTriggerInteraction::Ignore);
  // A hair inside the sphere, so that rounding never decides it.
  const float reach = radius - 0.01f;
  if (!(reach > 0.0f)) return false;
  for (const std::unique_ptr<BodySlot>& slot : physics.impl().bodies) {
    // The layers of its parts, as the query filters the bodies.
    if ((slot->layerBits & layerMask) == 0) continue;
    const btRigidBody* body = slot->body.get();
    const btBroadphaseProxy* proxy = body ? body->getBroadphaseHandle() : nullptr;
    if (!proxy) continue;
    const Vec3 low = ToVec(proxy->m_aabbMin) - centre;
    const Vec3 high = ToVec(proxy->m_aabbMax) - centre;
    const Vec3 far = glm::max(glm::abs(low), glm::abs(high));
    if (!(glm::dot(far, far) < reach * reach)) continue;
    // Solid parts on the mask, each convex: one held wholly inside the sphere
    // is found touching it by the query's exact test.
    bool onMask = false;
    bool convex = true;
    for (const ColliderSlot* part : slot->members) {
      onMask = onMask || LayerMask::Contains(layerMask, part->layer);
      convex = convex && part->shape && part->shape->isConvex();
    }
    if (onMask && convex) return true;
  }
  return false;
}

}  // namespace platform
