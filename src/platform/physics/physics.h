#pragma once
// Scene queries and world settings of the physical world.
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layers.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;  ///< the collider's
  Rigidbody* rigidbody = nullptr;
};

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The closest hit along the ray; triggers are ignored unless asked for.
  [[nodiscard]] static bool Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
      int layerMask = LayerMask::kDefaultRaycastLayers, RaycastHit* hit = nullptr,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Every hit along the ray, nearest first.
  [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
      int layerMask = LayerMask::kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Colliders overlapping the sphere, in creation order.
  [[nodiscard]] static std::vector<Collider*> OverlapSphere(
      const Vec3& center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Colliders overlapping the box, in creation order.
  [[nodiscard]] static std::vector<Collider*> OverlapBox(
      const Vec3& center, const Vec3& halfExtents, const Quat& orientation = kIdentity,
      int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  /// Colliders on layers `a` and `b` stop (or start again) touching each other,
  /// triggers included, for the rest of the run.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);

  [[nodiscard]] static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  /// Pushes moved transforms and new colliders into the world now, so that
  /// queries see them before the next physics step.
  static void SyncTransforms();
};

}  // namespace platform
