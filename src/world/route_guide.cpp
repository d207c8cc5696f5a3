/*
 * Each frame with a route set, the path is planned again if it is due, then the next turn is read
 * from the route's points and the stop's marker is placed on the map. The replan comes first so
 * that the turn is taken from the fresh path. Turn finding and map placement are static and work
 * on the ground plane only, ignoring height.
 */
#include "world/route_guide.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/road_graph.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

Vec2 Flat(const Vec3& v) { return Vec2{v.x, v.z}; }

/// Positive when `b` turns right of `a` (x is to the right of a heading along +z).
float Cross(Vec2 a, Vec2 b) { return a.y * b.x - a.x * b.y; }

}  // namespace

// For the points (0,0), (0,30), (20,30) in x and z, the legs are (0,30) and (20,0): the cosine is
// 0, the bend 90 degrees and the cross product 600, so the answer is Right at 30 metres.
RouteGuide::Turn RouteGuide::NextTurn(const std::vector<Vec3>& points) {
  Turn turn;
  float along = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec2 in = Flat(points[i] - points[i - 1]);
    float length = glm::length(in);
    along += length;
    // The last point has no leg leaving it, and a leg of almost no length has no direction to
    // compare. Its length has still been counted in the distance.
    if (i + 1 >= points.size() || length < 1e-3f) continue;
    Vec2 out = Flat(points[i + 1] - points[i]);
    if (glm::length(out) < 1e-3f || along < kTurnPassedMetres) continue;
    float cosine = glm::dot(in, out) / (length * glm::length(out));
    // Rounding can push the cosine just past 1, where acos gives NaN; the clamp prevents that.
    float degrees = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    if (degrees < kTurnDegrees) continue;
    // A short last step, off the lane onto the stop's kerb, is the arrival, not a turn.
    if (i + 2 >= points.size() && glm::length(out) < kArrivalMetres) continue;
    turn.kind = Cross(in, out) > 0.0f ? TurnKind::Right : TurnKind::Left;
    turn.metres = along;
    return turn;
  }
  // With no turn found, the kind stays Straight and the distance is the whole route, or 0 for
  // fewer than two points.
  turn.metres = along;
  return turn;
}

Vec2 RouteGuide::MapPosition(const Vec3& from, const Vec3& forward, const Vec3& to,
                             float halfSpanMetres, Vec2 halfSize, float margin, bool* onEdge) {
  Vec2 ahead = Flat(forward);
  // A heading straight up or down has no flat part to normalize, so +z stands in for it.
  if (glm::length(ahead) < 1e-6f) ahead = Vec2{0.0f, 1.0f};
  ahead = glm::normalize(ahead);
  const Vec2 right{ahead.y, -ahead.x};
  const Vec2 offset = Flat(to - from);
  const float scale = halfSpanMetres > 0.0f ? halfSize.y / halfSpanMetres : 0.0f;
  // Map pixels, y up: the heading points up the map.
  Vec2 p{glm::dot(offset, right) * scale, glm::dot(offset, ahead) * scale};
  const Vec2 limit{std::max(0.0f, halfSize.x - margin), std::max(0.0f, halfSize.y - margin)};
  // Both axes shrink by one factor, so a held marker keeps its true direction. With a half size of
  // 100, a half span of 45 and a margin of 12, a stop 90 metres ahead lies at 200 pixels; the
  // limit is 88, so the factor is 0.44 and the marker sits at 88.
  float shrink = 1.0f;
  if (std::abs(p.x) > limit.x) shrink = std::min(shrink, limit.x / std::abs(p.x));
  if (std::abs(p.y) > limit.y) shrink = std::min(shrink, limit.y / std::abs(p.y));
  if (onEdge) *onEdge = shrink < 1.0f;
  return p * shrink;
}

std::string RouteGuide::ArrowFor(TurnKind kind) {
  switch (kind) {
    case TurnKind::Left:
      return "\u21B0";
    case TurnKind::Right:
      return "\u21B1";
    default:
      return "\u2191";
  }
}

std::string RouteGuide::DistanceText(float metres) {
  // Exactly 500 still rounds to tens. 526 is 10.52 steps of 50, which rounds to 11 and shows "550
  // m"; a negative distance shows "0 m".
  const float step = metres > 500.0f ? 50.0f : 10.0f;
  const int rounded = static_cast<int>(std::round(std::max(0.0f, metres) / step) * step);
  return std::to_string(rounded) + " m";
}

void RouteGuide::Update() {
  platform::MinimapRoute* line = route.get();
  const bool guiding = line && line->hasRoute();
  if (turnPanel) turnPanel->SetActive(guiding);
  if (stopMarker) stopMarker->gameObject().SetActive(guiding);
  if (!guiding) return;
  sinceReplan_ += platform::Time::deltaTime;
  auto to = line->destinationPoint.Resolve();
  // A new stop is planned for at once, not half a second later.
  if (sinceReplan_ >= kReplanSeconds || (to && glm::length(*to - plannedTo_) > 0.5f)) Replan();
  ShowTurn();
  PlaceMarker();
}

void RouteGuide::Replan() {
  sinceReplan_ = 0.0f;
  platform::MinimapRoute& line = *route;
  auto from = line.startPoint.Resolve();
  auto to = line.destinationPoint.Resolve();
  if (!from || !to) return;
  plannedTo_ = *to;
  const platform::RoadGraph& roads = graph ? *graph : platform::RoadGraph::current;
  Vec3 heading{0.0f, 0.0f, 1.0f};
  if (platform::Transform* bus = line.startPoint.transform.get()) heading = bus->forward();
  Vec3 stopHeading{0.0f, 0.0f, 1.0f};
  platform::Transform* stop = line.destinationPoint.transform.get();
  if (stop) stopHeading = stop->forward();
  std::vector<Vec3> planned = roads.PlanPath(*from, heading, *to, stop ? &stopHeading : nullptr);
  // The line's own ends follow the bus and the stop live; the path is what lies between.
  if (planned.size() >= 2) {
    // A plan of exactly two points leaves nothing between the ends and sets an empty path.
    line.SetPath(std::vector<Vec3>(planned.begin() + 1, planned.end() - 1));
  } else {
    line.SetPath({});
  }
}

void RouteGuide::ShowTurn() {
  turn_ = NextTurn(route->Points());
  if (turnArrow) turnArrow->text = ArrowFor(turn_.kind);
  if (turnDistance) turnDistance->text = DistanceText(turn_.metres);
}

void RouteGuide::PlaceMarker() {
  platform::RectTransform* marker = stopMarker.get();
  platform::RectTransform* picture = map.get();
  if (!marker || !picture) return;
  auto from = route->startPoint.Resolve();
  auto to = route->destinationPoint.Resolve();
  if (!from || !to) return;
  Vec3 forward{0.0f, 0.0f, 1.0f};
  if (platform::Transform* bus = route->startPoint.transform.get()) forward = bus->forward();
  // Looked up again on each call until a camera is found, then kept.
  if (!minimapCamera) {
    // The bus carries the minimap's camera; it exists only once the bus is spawned.
    if (platform::Transform* bus = route->startPoint.transform.get()) {
      minimapCamera = bus->gameObject().GetComponentInChildren<platform::MinimapCamera>(true);
    }
  }
  const platform::MinimapCamera* camera = minimapCamera.get();
  const float halfSpan = camera ? camera->orthographicSize : 45.0f;
  const Vec2 halfSize = picture->sizeDelta * 0.5f;
  marker->anchoredPosition =
      MapPosition(*from, forward, *to, halfSpan, halfSize, kMarkerMargin, &markerOnEdge_);
}

}  // namespace game
