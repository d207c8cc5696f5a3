#pragma once
// The city's roads as a graph: nodes where roads meet and directed lanes
// between them. Traffic drives on the right: a lane's centre line runs at
// `offset` to the right of the line between its nodes.
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct RoadNode {
  int id = 0;
  Vec3 position{0.0f};
};

struct RoadLane {
  int from = 0;  ///< node ids
  int to = 0;
  float width = 3.5f;
  float speedLimit = 50.0f;  ///< km/h
  /// Metres to the right of the node line; negative means half the width.
  float offset = -1.0f;
};

/// What a driver must do in a place of the road, for the autopilot to follow:
/// stand at a line, wait for a light, keep under a limit, or keep out (pass on
/// the other lane). The place is a box on the ground.
struct RoadRule {
  enum class Kind { Stop, Signal, SpeedLimit, KeepOut };
  Kind kind = Kind::Stop;
  Vec3 center{0.0f};
  /// Turns the box's local axes (x across, z along) into the world's.
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 size{4.0f, 4.0f, 4.0f};
  /// Stop: seconds to stand still inside the box.
  float seconds = 0.0f;
  /// SpeedLimit: km/h.
  float speedLimit = 50.0f;
  /// KeepOut: metres to the left the way round it runs.
  float shift = 3.5f;
  /// Signal: seconds of green left; 0 or less while it is not green. No function: always green.
  std::function<float()> greenLeft;

  /// `p` is inside the box seen from above, grown by `across` and `along` metres each side.
  bool Contains(const Vec3& p, float across = 0.0f, float along = 0.0f) const;
};

class RoadGraph {
 public:
  /// The graph of the city scene that is running; empty when it has none.
  static RoadGraph current;

  struct LaneQuery {
    int lane = -1;
    float along = 0.0f;  ///< metres from the lane's start
    float distance = std::numeric_limits<float>::infinity();
    Vec3 point{0.0f};  ///< nearest point of the lane's centre line
  };

  /// Adds a node, or moves the node that has this id.
  void AddNode(int id, const Vec3& position);
  /// Adds a lane between two known nodes; returns its index, or -1 when a node is missing.
  int AddLane(const RoadLane& lane);
  /// Adds lanes both ways between two nodes.
  void AddRoad(int a, int b, float width = 3.5f, float speedLimit = 50.0f);
  void Clear();
  bool empty() const { return lanes_.empty(); }

  /// No vehicle drives into the lane from node `from` to node `to`.
  void CloseLane(int from, int to);
  /// No vehicle arriving at `at` from `from` turns towards `to`.
  void BanTurn(int from, int at, int to);
  bool LaneOpen(int lane) const;
  bool TurnAllowed(int lane, int next) const;
  /// The rules of the road the scene has set up (stop lines, lights, limits, obstacles).
  std::vector<RoadRule> rules;

  /// Reads {"nodes":[{"id":1,"x":0,"z":0,"y":0?}], "lanes":[{"from":1,"to":2,
  /// "width"?, "speedLimit"?, "offset"?, "twoWay"?}]}. On failure: nullopt and
  /// `error` names the entry and the rule it breaks.
  static std::optional<RoadGraph> FromJson(std::string_view text, std::string* error = nullptr);
  /// A grid of `columns` x `rows` nodes `spacing` metres apart from `origin`
  /// (ids row * columns + column), with two-way roads between neighbours.
  static RoadGraph Grid(int columns, int rows, float spacing, const Vec3& origin = Vec3(0.0f),
                        float speedLimit = 50.0f);

  const std::vector<RoadNode>& nodes() const { return nodes_; }
  const std::vector<RoadLane>& lanes() const { return lanes_; }
  const RoadNode* FindNode(int id) const;

  /// The lane's centre line, offset to the right of its direction.
  Vec3 LaneStart(int lane) const;
  Vec3 LaneEnd(int lane) const;
  Vec3 LaneDirection(int lane) const;
  /// The rotation that looks along the lane (LookRotation of its direction), kept with the lane.
  Quat LaneRotation(int lane) const;
  float LaneLength(int lane) const;
  Vec3 PointOnLane(int lane, float along) const;

  /// The lane nearest to `p` (horizontally). With a heading, lanes pointing the
  /// other way count as `turnPenalty` metres further away.
  LaneQuery NearestLane(const Vec3& p, const Vec3* heading = nullptr,
                        float turnPenalty = 20.0f) const;
  /// Lanes that leave from where `lane` ends, closed lanes and banned turns
  /// left out; the way back only at a dead end.
  std::vector<int> NextLanes(int lane) const;
  /// The shortest chain of lanes from `fromLane` to `toLane` (both included); empty if none.
  std::vector<int> FindRoute(int fromLane, int toLane) const;
  /// A drivable line from `from` (heading `heading`) to `to`: onto the nearest
  /// lane, along the shortest route, corners joined where the lanes' centre
  /// lines cross, and off the road to `to`.
  std::vector<Vec3> PlanPath(const Vec3& from, const Vec3& heading, const Vec3& to,
                             const Vec3* toHeading = nullptr) const;

 private:
  struct Geometry {
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float length = 0.0f;
  };
  int NodeIndex(int id) const;
  float Offset(const RoadLane& lane) const;
  Geometry Measure(const RoadLane& lane) const;
  std::vector<RoadNode> nodes_;
  std::vector<Geometry> geometry_;  // one per lane
  std::vector<RoadLane> lanes_;
  std::unordered_map<int, int> index_;        // node id -> position in nodes_
  std::set<std::pair<int, int>> closed_;      // (from, to) node ids
  std::set<std::array<int, 3>> bannedTurns_;  // (from, at, to) node ids
};

}  // namespace platform
