#include "platform/vehicle/vehicle_sight.h"

#include <algorithm>
#include <memory>

#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

/// Grown round every box: the physics boxes a body it moved on at the next step.
constexpr float kSlack = 0.5f;

bool IsVehicleTag(const GameObject& object) {
  return object.CompareTag("Player") || object.CompareTag("TrafficCar");
}

bool IsVehicle(const ColliderSlot& s) {
  if (IsVehicleTag(s.collider->gameObject())) return true;
  return s.body && s.body->rb && IsVehicleTag(s.body->rb->gameObject());
}

bool IsVehicle(const BodySlot& b) {
  if (b.rb && IsVehicleTag(b.rb->gameObject())) return true;
  return std::any_of(b.members.begin(), b.members.end(), [](const ColliderSlot* s) {
    return s && s->collider && IsVehicleTag(s->collider->gameObject());
  });
}

}  // namespace

bool VehicleSight::MayMeetVehicle(const Vec3& origin, const Vec3& direction, float length,
                                  int layerMask) {
  VehicleSight& sight = live_ ? *live_ : Engine::Get().GetSystem<VehicleSight>();
  // While a change waits to join the world the ray's own query brings it in: cast it.
  if (!sight.Ready()) return true;
  return sight.Crosses(origin, direction, length, layerMask);
}

bool VehicleSight::Ready() {
  // Both systems go together when the engine is reset.
  if (!physics_) physics_ = &Engine::Get().GetSystem<PhysicsWorld>();
  PhysicsWorld::Impl& world = physics_->impl();
  if (world.pending) {
    valid_ = false;
    return false;
  }
  // A query that renews boxes (one that may hit triggers) changes what rays see.
  if (!valid_ || world.staleAabbs.size() != staleBoxes_) {
    Gather();
    staleBoxes_ = world.staleAabbs.size();
    valid_ = true;
  }
  return true;
}

void VehicleSight::Gather() {
  boxes_.clear();
  // The world's own lists rather than Bullet's objects: a body's parts are
  // passed over by the bodies, and an object's box is read only for a vehicle.
  PhysicsWorld::Impl& world = physics_->impl();
  auto add = [this](const btCollisionObject* o, int layers) {
    const btBroadphaseProxy* proxy = o ? o->getBroadphaseHandle() : nullptr;
    if (!proxy) return;  // not in the world
    boxes_.push_back(
        {ToVec(proxy->m_aabbMin) - Vec3(kSlack), ToVec(proxy->m_aabbMax) + Vec3(kSlack), layers});
  };
  for (const std::unique_ptr<BodySlot>& b : world.bodies) {
    if (b->body && IsVehicle(*b)) add(b->body.get(), b->layerBits);
  }
  for (const std::unique_ptr<ColliderSlot>& s : world.colliders) {
    // Objects of their own are static colliders and the triggers of bodies;
    // sight rays leave triggers out.
    if (!s->object || s->trigger || !s->collider || !IsVehicle(*s)) continue;
    add(s->object.get(), LayerMask::Bit(s->layer));
  }
  // By their left side, so that a ray looks only at the boxes that may reach its own.
  std::sort(boxes_.begin(), boxes_.end(),
            [](const Box& a, const Box& b) { return a.min.x < b.min.x; });
  widest_ = 0.0f;
  for (const Box& b : boxes_) widest_ = std::max(widest_, b.max.x - b.min.x);
}

bool VehicleSight::Crosses(const Vec3& origin, const Vec3& direction, float length,
                           int layerMask) const {
  const Vec3 end = origin + direction * length;
  const Vec3 low = glm::min(origin, end);
  const Vec3 high = glm::max(origin, end);
  // Only boxes starting at most the widest box's width left of the segment,
  // and not right of it, can reach it.
  auto last = std::upper_bound(boxes_.begin(), boxes_.end(), high.x,
                               [](float x, const Box& b) { return x < b.min.x; });
  auto first = std::lower_bound(boxes_.begin(), last, low.x - widest_,
                                [](const Box& b, float x) { return b.min.x < x; });
  for (auto it = first; it != last; ++it) {
    const Box& b = *it;
    if ((b.layerBits & layerMask) == 0) continue;
    // Far off: the segment's own box misses it.
    if (b.max.x < low.x || b.min.x > high.x || b.max.z < low.z || b.min.z > high.z ||
        b.max.y < low.y || b.min.y > high.y) {
      continue;
    }
    // The segment against the box, one pair of faces at a time.
    float enter = 0.0f;
    float leave = length;
    bool missed = false;
    for (int axis = 0; axis < 3 && !missed; ++axis) {
      const float o = origin[axis];
      const float d = direction[axis];
      if (std::abs(d) < 1e-8f) {
        missed = o < b.min[axis] || o > b.max[axis];
        continue;
      }
      float t0 = (b.min[axis] - o) / d;
      float t1 = (b.max[axis] - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      missed = enter > leave;
    }
    if (!missed) return true;
  }
  return false;
}

}  // namespace platform
