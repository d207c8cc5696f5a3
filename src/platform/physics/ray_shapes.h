#pragma once
// Exact ray tests against the collider shapes. A ray that starts inside a shape
// does not hit it, so a figure's ray from its own chest sees what is ahead.
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/collider.h"

namespace platform {

struct RayShapeHit {
  float distance = 0.0f;
  Vec3 normal{0.0f};
};

/// `direction` must be unit length; hits beyond `maxDistance` don't count.
std::optional<RayShapeHit> IntersectRay(const WorldShape& shape, const Vec3& origin,
                                        const Vec3& direction, float maxDistance);

}  // namespace platform
