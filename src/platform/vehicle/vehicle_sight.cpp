#include "platform/vehicle/vehicle_sight.h"

#include <algorithm>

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
  VehicleSight& sight = Engine::Get().GetSystem<VehicleSight>();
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
  const btCollisionObjectArray& objects = physics_->bullet().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy || !o->getUserPointer()) continue;
    int layers = 0;
    if (o->getUserIndex() == kBodyObject) {
      const auto& b = *static_cast<const BodySlot*>(o->getUserPointer());
      if (!IsVehicle(b)) continue;
      layers = b.layerBits;
    } else if (o->getUserIndex() == kColliderObject) {
      const auto& s = *static_cast<const ColliderSlot*>(o->getUserPointer());
      // Sight rays leave triggers out.
      if (s.trigger || !s.collider || !IsVehicle(s)) continue;
      layers = LayerMask::Bit(s.layer);
    } else {
      continue;
    }
    boxes_.push_back(
        {ToVec(proxy->m_aabbMin) - Vec3(kSlack), ToVec(proxy->m_aabbMax) + Vec3(kSlack), layers});
  }
}

bool VehicleSight::Crosses(const Vec3& origin, const Vec3& direction, float length,
                           int layerMask) const {
  const Vec3 end = origin + direction * length;
  const Vec3 low = glm::min(origin, end);
  const Vec3 high = glm::max(origin, end);
  for (const Box& b : boxes_) {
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
