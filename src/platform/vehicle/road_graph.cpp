/*
 * Holds one-way lanes between nodes and turns them into a line of points to drive along. Each
 * lane's shifted ends, direction and length are worked out when it is added and kept in geometry_,
 * which runs parallel to lanes_. PlanPath snaps both ends of a trip to lanes with NearestLane, has
 * FindRoute search from lane to lane, and joins the lanes found at their corners. Nodes must be
 * added before the lanes that use them, while closures and banned turns are looked up during the
 * search and can be set at any time before it.
 */
#include "platform/vehicle/road_graph.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace platform {
namespace {
Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// For unit directions this is the sine of the angle between them, so it is 0 when they are
// parallel.
float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

// Skips a point less than 0.5 m in plan from the last one, so the path gets no tiny segments with
// an unsteady direction. The earlier point is the one that stays.
void PushPoint(std::vector<Vec3>& path, const Vec3& p) {
  if (!path.empty() && glm::length(Flat(path.back() - p)) < 0.5f) return;
  path.push_back(p);
}
}  // namespace

RoadGraph RoadGraph::current;

int RoadGraph::NodeIndex(int id) const {
  auto it = index_.find(id);
  return it == index_.end() ? -1 : it->second;
}

const RoadNode* RoadGraph::FindNode(int id) const {
  int i = NodeIndex(id);
  return i < 0 ? nullptr : &nodes_[static_cast<std::size_t>(i)];
}

void RoadGraph::AddNode(int id, const Vec3& position) {
  int i = NodeIndex(id);
  if (i >= 0) {
    nodes_[static_cast<std::size_t>(i)].position = position;
    // Any lane may end at the moved node, so all the stored geometry is measured again.
    for (std::size_t l = 0; l < lanes_.size(); ++l) geometry_[l] = Measure(lanes_[l]);
  } else {
    // The size before the push is the index the new node will get.
    index_[id] = static_cast<int>(nodes_.size());
    nodes_.push_back({id, position});
  }
}

int RoadGraph::AddLane(const RoadLane& lane) {
  // Measure dereferences both end nodes without a check, so a lane with an unknown end must be
  // turned away here.
  if (lane.from == lane.to || !FindNode(lane.from) || !FindNode(lane.to)) return -1;
  lanes_.push_back(lane);
  geometry_.push_back(Measure(lane));
  return static_cast<int>(lanes_.size()) - 1;
}

void RoadGraph::AddRoad(int a, int b, float width, float speedLimit) {
  // The offset of -1 asks for half the width. Each lane is shifted to its own right, so two 3.5 m
  // lanes run 1.75 m on either side of the line between the nodes.
  AddLane({a, b, width, speedLimit, -1.0f});
  AddLane({b, a, width, speedLimit, -1.0f});
}

void RoadGraph::Clear() {
  nodes_.clear();
  lanes_.clear();
  geometry_.clear();
  index_.clear();
  closed_.clear();
  bannedTurns_.clear();
  rules.clear();
}

void RoadGraph::CloseLane(int from, int to) { closed_.insert({from, to}); }

void RoadGraph::BanTurn(int from, int at, int to) { bannedTurns_.insert({from, at, to}); }

// Closures are kept by node pair, so parallel lanes between the same two nodes close together.
bool RoadGraph::LaneOpen(int lane) const {
  const RoadLane& l = lanes_[static_cast<std::size_t>(lane)];
  return !closed_.contains({l.from, l.to});
}

// Relies on the caller to pass a `next` that starts where `lane` ends; only the closure and the
// ban are looked up here.
bool RoadGraph::TurnAllowed(int lane, int next) const {
  const RoadLane& a = lanes_[static_cast<std::size_t>(lane)];
  const RoadLane& b = lanes_[static_cast<std::size_t>(next)];
  return LaneOpen(next) && !bannedTurns_.contains({a.from, a.to, b.to});
}

bool RoadRule::Contains(const Vec3& p, float across, float along) const {
  // Brings the point into the rule's own axes, with x across and z along. Height is dropped first,
  // so the rule applies at any level.
  Vec3 local = glm::inverse(rotation) * Flat(p - center);
  return std::abs(local.x) <= size.x * 0.5f + across && std::abs(local.z) <= size.z * 0.5f + along;
}

std::optional<RoadGraph> RoadGraph::FromJson(std::string_view text, std::string* error) {
  auto fail = [error](const std::string& what) -> std::optional<RoadGraph> {
    if (error) *error = what;
    return std::nullopt;
  };
  // With exceptions switched off, bad text comes back as a discarded value, which the next line
  // tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("the road graph is not valid JSON");
  if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array()) {
    return fail("the road graph needs a \"nodes\" array");
  }
  if (!doc.contains("lanes") || !doc["lanes"].is_array()) {
    return fail("the road graph needs a \"lanes\" array");
  }
  RoadGraph g;
  const auto& nodes = doc["nodes"];
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = nodes[i];
    std::string where = "nodes[" + std::to_string(i) + "]";
    if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() || !n.contains("x") ||
        !n["x"].is_number() || !n.contains("z") || !n["z"].is_number()) {
      return fail(where + ": a node needs a whole-number \"id\" and numbers \"x\" and \"z\"");
    }
    int id = n["id"].get<int>();
    // AddNode would quietly move the existing node, so a repeated id has to be caught before it.
    if (g.FindNode(id)) return fail(where + ": node id " + std::to_string(id) + " appears twice");
    float y = n.contains("y") && n["y"].is_number() ? n["y"].get<float>() : 0.0f;
    g.AddNode(id, Vec3(n["x"].get<float>(), y, n["z"].get<float>()));
  }
  const auto& lanes = doc["lanes"];
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const auto& l = lanes[i];
    std::string where = "lanes[" + std::to_string(i) + "]";
    if (!l.is_object() || !l.contains("from") || !l["from"].is_number_integer() ||
        !l.contains("to") || !l["to"].is_number_integer()) {
      return fail(where + ": a lane needs whole-number \"from\" and \"to\" node ids");
    }
    RoadLane lane;
    lane.from = l["from"].get<int>();
    lane.to = l["to"].get<int>();
    // AddLane would only return -1 for these mistakes, so they are checked here, where the error
    // can name the entry.
    for (int id : {lane.from, lane.to}) {
      if (!g.FindNode(id)) return fail(where + ": node " + std::to_string(id) + " is not in nodes");
    }
    if (lane.from == lane.to) return fail(where + ": a lane must join two different nodes");
    // An optional field that is missing or not a number takes the fallback and is not an error.
    auto number = [&](const char* key, float fallback) {
      return l.contains(key) && l[key].is_number() ? l[key].get<float>() : fallback;
    };
    lane.width = number("width", 3.5f);
    lane.speedLimit = number("speedLimit", 50.0f);
    lane.offset = number("offset", -1.0f);
    if (!(lane.width > 0.0f) || !(lane.speedLimit > 0.0f)) {
      return fail(where + ": width and speedLimit must be above 0");
    }
    g.AddLane(lane);
    if (l.contains("twoWay") && l["twoWay"].is_boolean() && l["twoWay"].get<bool>()) {
      // The way back keeps the same offset, which is measured to its own right and so lands on the
      // other side of the road.
      RoadLane back = lane;
      std::swap(back.from, back.to);
      g.AddLane(back);
    }
  }
  return g;
}

RoadGraph RoadGraph::Grid(int columns, int rows, float spacing, const Vec3& origin,
                          float speedLimit) {
  RoadGraph g;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Ids count along the rows: with 4 columns, row 2 and column 1 give id 9.
      g.AddNode(r * columns + c, origin + Vec3(static_cast<float>(c) * spacing, 0.0f,
                                               static_cast<float>(r) * spacing));
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int id = r * columns + c;
      // Each node is joined only to the next column and the next row, so no road is added twice.
      if (c + 1 < columns) g.AddRoad(id, id + 1, 3.5f, speedLimit);
      if (r + 1 < rows) g.AddRoad(id, id + columns, 3.5f, speedLimit);
    }
  }
  return g;
}

float RoadGraph::Offset(const RoadLane& lane) const {
  return lane.offset >= 0.0f ? lane.offset : lane.width * 0.5f;
}

RoadGraph::Geometry RoadGraph::Measure(const RoadLane& l) const {
  Geometry g;
  Vec3 from = FindNode(l.from)->position;
  Vec3 to = FindNode(l.to)->position;
  Vec3 d = Flat(to - from);
  float len = glm::length(d);
  // Nodes at the same spot in plan have no direction, so forward stands in and the division by
  // zero is avoided.
  g.direction = len > 1e-6f ? d / len : kForward;
  g.rotation = LookRotation(g.direction);
  // Facing +Z (0, 0, 1) this gives +X (1, 0, 0), the right-hand side.
  Vec3 right{g.direction.z, 0.0f, -g.direction.x};
  g.start = from + right * Offset(l);
  // Both ends shift by the same amount, which keeps the lane parallel to its road. Lanes that meet
  // at a corner therefore don't end at a common point, and PlanPath has to find where they cross.
  g.end = to + right * Offset(l);
  g.length = glm::length(g.end - g.start);
  return g;
}

Vec3 RoadGraph::LaneDirection(int lane) const {
  return geometry_[static_cast<std::size_t>(lane)].direction;
}

Quat RoadGraph::LaneRotation(int lane) const {
  return geometry_[static_cast<std::size_t>(lane)].rotation;
}

Vec3 RoadGraph::LaneStart(int lane) const {
  return geometry_[static_cast<std::size_t>(lane)].start;
}

Vec3 RoadGraph::LaneEnd(int lane) const { return geometry_[static_cast<std::size_t>(lane)].end; }

float RoadGraph::LaneLength(int lane) const {
  return geometry_[static_cast<std::size_t>(lane)].length;
}

Vec3 RoadGraph::PointOnLane(int lane, float along) const {
  float len = LaneLength(lane);
  float t = len > 1e-6f ? std::clamp(along / len, 0.0f, 1.0f) : 0.0f;
  return Lerp(LaneStart(lane), LaneEnd(lane), t);
}

RoadGraph::LaneQuery RoadGraph::NearestLane(const Vec3& p, const Vec3* heading,
                                            float turnPenalty) const {
  LaneQuery best;
  float bestScore = std::numeric_limits<float>::infinity();
  Vec3 h = heading ? Flat(*heading) : Vec3(0.0f);
  bool useHeading = glm::length(h) > 1e-4f;
  if (useHeading) h = glm::normalize(h);
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    Vec3 a = LaneStart(i);
    Vec3 ab = LaneEnd(i) - a;
    float len2 = glm::dot(Flat(ab), Flat(ab));
    float t = len2 > 1e-9f ? std::clamp(glm::dot(Flat(p - a), Flat(ab)) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 point = a + ab * t;
    float d = glm::length(Flat(p - point));
    float score = d;
    // The penalty grows from 0 for a lane along the heading, through half at a right angle, to all
    // of turnPenalty for the opposite way. With a penalty of 10, an oncoming lane 2 m away scores
    // 12 and loses to a lane 5 m away that runs the right way. The distance returned leaves the
    // penalty out.
    if (useHeading) score += turnPenalty * 0.5f * (1.0f - glm::dot(LaneDirection(i), h));
    if (score < bestScore) {
      bestScore = score;
      best = {i, t * std::sqrt(len2), d, point};
    }
  }
  return best;
}

std::vector<int> RoadGraph::NextLanes(int lane) const {
  const RoadLane& l = lanes_[static_cast<std::size_t>(lane)];
  std::vector<int> next;
  int back = -1;
  for (int i = 0; i < static_cast<int>(lanes_.size()); ++i) {
    const RoadLane& o = lanes_[static_cast<std::size_t>(i)];
    if (o.from != l.to) continue;
    if (!TurnAllowed(lane, i)) continue;
    // The lane straight back is held aside and offered only when nothing else is open, so a U-turn
    // happens just at dead ends.
    if (o.to == l.from) {
      back = i;
      continue;
    }
    next.push_back(i);
  }
  if (next.empty() && back >= 0) next.push_back(back);
  return next;
}

// Dijkstra's search with lanes as its nodes, because a banned turn depends on the lane the vehicle
// arrives by. The cost is the length of the lanes entered; the first lane's own length is left
// out, as every route shares it.
std::vector<int> RoadGraph::FindRoute(int fromLane, int toLane) const {
  int n = static_cast<int>(lanes_.size());
  if (fromLane < 0 || toLane < 0 || fromLane >= n || toLane >= n) return {};
  if (fromLane == toLane) return {fromLane};
  std::vector<float> dist(static_cast<std::size_t>(n), std::numeric_limits<float>::infinity());
  std::vector<int> prev(static_cast<std::size_t>(n), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[static_cast<std::size_t>(fromLane)] = 0.0f;
  open.push({0.0f, fromLane});
  while (!open.empty()) {
    auto [d, lane] = open.top();
    open.pop();
    // A lane is pushed again when a shorter way to it turns up, so older, longer entries are
    // skipped here.
    if (d > dist[static_cast<std::size_t>(lane)]) continue;
    // Entries come out shortest first, so the goal's distance is final once it is taken from the
    // queue.
    if (lane == toLane) break;
    for (int next : NextLanes(lane)) {
      float nd = d + LaneLength(next);
      if (nd < dist[static_cast<std::size_t>(next)]) {
        dist[static_cast<std::size_t>(next)] = nd;
        prev[static_cast<std::size_t>(next)] = lane;
        open.push({nd, next});
      }
    }
  }
  // No predecessor means the search never reached the goal.
  if (prev[static_cast<std::size_t>(toLane)] < 0) return {};
  std::vector<int> route;
  for (int at = toLane; at >= 0; at = prev[static_cast<std::size_t>(at)]) {
    route.push_back(at);
    if (at == fromLane) break;
  }
  std::reverse(route.begin(), route.end());
  return route;
}

std::vector<Vec3> RoadGraph::PlanPath(const Vec3& from, const Vec3& heading, const Vec3& to,
                                      const Vec3* toHeading) const {
  std::vector<Vec3> path{from};
  if (empty()) {
    path.push_back(to);
    return path;
  }
  LaneQuery start = NearestLane(from, &heading);
  LaneQuery goal = NearestLane(to, toHeading);
  std::vector<int> route;
  // Driving on along the same lane works only if the goal is not behind the start.
  if (start.lane == goal.lane && goal.along >= start.along) {
    route = {start.lane};
  } else {
    // Round the block when the goal is behind on the same lane.
    float best = std::numeric_limits<float>::infinity();
    // FindRoute from a lane to itself returns at once, so the search starts from the lanes after
    // this one. A start at 40 m with its goal at 10 m on the same lane then gets a real loop.
    for (int next : NextLanes(start.lane)) {
      std::vector<int> tail = FindRoute(next, goal.lane);
      if (tail.empty()) continue;
      float len = 0.0f;
      for (int l : tail) len += LaneLength(l);
      if (len < best) {
        best = len;
        route = {start.lane};
        route.insert(route.end(), tail.begin(), tail.end());
      }
    }
  }
  // With no way through, the path falls back to a straight line to the target.
  if (route.empty()) {
    path.push_back(to);
    return path;
  }
  PushPoint(path, PointOnLane(route.front(), start.along));
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    int a = route[i];
    int b = route[i + 1];
    Vec3 da = LaneDirection(a);
    Vec3 db = LaneDirection(b);
    Vec3 pa = LaneEnd(a);
    Vec3 pb = LaneStart(b);
    float denom = Cross2(da, db);
    // Below a sine of 0.1, about 6 degrees from parallel, the crossing point could lie far away,
    // so the lane's end is used instead.
    if (std::abs(denom) < 0.1f) {
      PushPoint(path, pa);
      if (glm::dot(da, db) < 0.0f) PushPoint(path, pb);  // a U-turn at a dead end
      continue;
    }
    // Distance from the end of `a` to where its line crosses that of `b`. For square turns between
    // lanes offset by 1.75 m, a right turn gives -1.75, a corner before the lane's end, and a left
    // turn gives 1.75, a corner beyond it.
    float t = Cross2(pb - pa, db) / denom;
    Vec3 corner = pa + da * t;
    corner.y = (pa.y + pb.y) * 0.5f;
    PushPoint(path, corner);
  }
  PushPoint(path, PointOnLane(route.back(), goal.along));
  // The target may stand off the lane, so the path leaves the lane for it at the end.
  PushPoint(path, to);
  return path;
}

}  // namespace platform
