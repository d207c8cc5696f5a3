#pragma once
// The guidance line on the minimap: from a start point (usually the bus, so
// it follows the bus) to a destination, optionally through a path of points.
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/present/color.h"

namespace platform {

/// An end of the route: a transform followed live, or a fixed position.
struct RoutePoint {
  Ref<Transform> transform;
  std::optional<Vec3> position;

  bool set() const { return static_cast<bool>(transform) || position.has_value(); }
  /// The world position now; empty when neither is set (or the transform is gone).
  std::optional<Vec3> Resolve() const;
};

/// The route line the minimap draws.
class MinimapRoute : public Behaviour {
 public:
  RoutePoint startPoint;
  RoutePoint destinationPoint;
  /// Points between start and destination, in order (a road path), world space.
  std::vector<Vec3> path;
  Color lineColor{0.2f, 0.6f, 1.0f, 1.0f};
  float lineWidth = 3.0f;

  void SetStart(Transform* t);
  void SetStart(const Vec3& position);
  void SetDestination(Transform* t);
  void SetDestination(const Vec3& position);
  void SetPath(std::vector<Vec3> points) { path = std::move(points); }
  /// Forgets both ends and the path.
  void Clear();

  bool hasRoute() const { return startPoint.set() && destinationPoint.set(); }
  /// Drawn: active, enabled and with both ends.
  bool visible() const { return isActiveAndEnabled() && hasRoute(); }
  /// Start, path, destination: the polyline to draw (empty without both ends).
  std::vector<Vec3> Points() const;
  /// Length of the polyline on the ground (heights ignored).
  float Length() const;
};

}  // namespace platform
