#pragma once
// The city as numbers: a grid of streets with a lane each way, pavements,
// blocks of buildings, trees, bus stops with their standing points, and the
// loops of the walkers at the stops. Built from data/city.json; the scene
// builders turn it into objects, and the autopilot and traffic drive its lanes.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace game::scenes {

struct Pose {
  platform::Vec3 position{0.0f};
  platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct CityLayout {
  struct Node {
    int id = 0;
    platform::Vec3 position{0.0f};
  };
  /// A street between two neighbouring intersections.
  struct Street {
    int a = 0;
    int b = 0;
    platform::Vec3 center{0.0f};
    float length = 0.0f;
    bool alongX = true;
  };
  /// One direction of travel on a street; `start`/`end` are on the lane's centre line.
  struct Lane {
    int from = 0;
    int to = 0;
    platform::Vec3 start{0.0f};
    platform::Vec3 end{0.0f};
  };
  struct Stop {
    std::string name;
    int from = 0;
    int to = 0;
    /// How far along its street, 0.25 to 0.75 of the way from `from` to `to`.
    float at = 0.5f;
    /// Where the bus stands at the kerb, facing the way it drives.
    Pose pose;
    /// Where waiting passengers stand on the pavement, facing the road.
    std::vector<Pose> standingPoints;
    Pose shelter;
  };
  struct Building {
    platform::Vec3 center{0.0f};
    platform::Vec3 size{0.0f};
    int palette = 0;
  };
  struct Tree {
    platform::Vec3 position{0.0f};
    float height = 5.0f;
  };
  /// A walker's patrol along the pavement of a stop, near the kerb, in front
  /// of the waiting passengers and clear of the shelter and the trees.
  struct WalkerLoop {
    int stop = 0;
    std::vector<platform::Vec3> points;
  };

  int columns = 0;
  int rows = 0;
  float spacing = 0.0f;
  float roadWidth = 0.0f;
  float laneWidth = 0.0f;
  float pavementWidth = 0.0f;
  /// The pavements' top above the road; standing points, shelters and walkers stand on it.
  float kerbHeight = 0.15f;
  float speedLimit = 0.0f;
  std::vector<Node> nodes;
  std::vector<Street> streets;
  std::vector<Lane> lanes;
  std::vector<Stop> stops;
  std::vector<Building> buildings;
  std::vector<Tree> trees;
  std::vector<WalkerLoop> walkers;

  /// The intersection at column c, row r; -1 outside the grid.
  int NodeAt(int column, int row) const;
  const Stop* FindStop(const std::string& name) const;
  /// The extent of the city's ground (streets and blocks), with a margin.
  float halfExtent() const;
  /// Nodes and directed lanes in the form the road graph reads.
  nlohmann::json RoadGraphJson() const;

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static CityLayout FromJson(const nlohmann::json& data, const std::string& fileName);
  /// data/city.json.
  static const CityLayout& Default();
};

/// The right-hand side of a direction on the ground (Y up, +Z forward, +X right).
platform::Vec3 RightOf(const platform::Vec3& direction);

}  // namespace game::scenes
