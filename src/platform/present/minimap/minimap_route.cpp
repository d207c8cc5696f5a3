/*
 * Holds a route as two ends with points between them and builds the polyline on request. The ends
 * are resolved on each call, so a moving transform shifts the line without an update step, and
 * Length measures whatever Points returns at that moment.
 */
#include "platform/present/minimap/minimap_route.h"

namespace platform {

std::optional<Vec3> RoutePoint::Resolve() const {
  if (Transform* t = transform.get()) return t->position();
  return position;
}

// Each setter replaces the whole RoutePoint, because a transform left behind would win over the
// new position in Resolve.
void MinimapRoute::SetStart(Transform* t) { startPoint = RoutePoint{t, std::nullopt}; }
void MinimapRoute::SetStart(const Vec3& position) { startPoint = RoutePoint{nullptr, position}; }
void MinimapRoute::SetDestination(Transform* t) { destinationPoint = RoutePoint{t, std::nullopt}; }
void MinimapRoute::SetDestination(const Vec3& position) {
  destinationPoint = RoutePoint{nullptr, position};
}

void MinimapRoute::Clear() {
  startPoint = {};
  destinationPoint = {};
  path.clear();
}

std::vector<Vec3> MinimapRoute::Points() const {
  auto from = startPoint.Resolve();
  auto to = destinationPoint.Resolve();
  if (!from || !to) return {};
  std::vector<Vec3> points;
  points.reserve(path.size() + 2);
  points.push_back(*from);
  points.insert(points.end(), path.begin(), path.end());
  points.push_back(*to);
  return points;
}

float MinimapRoute::Length() const {
  std::vector<Vec3> points = Points();
  float total = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec3 d = points[i] - points[i - 1];
    // A step of (3, 5, 4) counts as 5; without both ends the loop never runs and the length is 0.
    total += glm::length(Vec2{d.x, d.z});
  }
  return total;
}

}  // namespace platform
