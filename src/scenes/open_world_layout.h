#pragma once
// The open world as numbers: the career's city and, round it, a ring road joined to
// the city's four edges, an industrial quarter east of the ring with a depot yard, and
// a country road that leaves the ring in the west and comes back in the north-west.
// Every junction has a name: a city junction is "C{column}{row}" (C00 is the
// south-west corner), the outer ones are named in kOuterNodes. A place on a road is
// the centre of the right-hand lane from one junction towards another.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/city_layout.h"

namespace game::scenes {

struct OpenWorldLayout {
  struct Node {
    std::string name;
    int id = 0;
    platform::Vec3 position{0.0f};
  };
  /// A two-way road between two outer junctions (or an outer and a city one).
  struct Road {
    int a = 0;
    int b = 0;
    float speedLimit = 50.0f;
    /// What it runs through, for how it is dressed: "ring", "works", "yard" or "country".
    std::string kind;
  };

  const CityLayout* city = nullptr;
  /// Every junction, the city's first (ids as the city's), then the outer ones.
  std::vector<Node> nodes;
  /// The outer roads only; the city's streets are its own.
  std::vector<Road> roads;
  float laneWidth = 3.5f;
  float roadWidth = 10.0f;

  /// The junction of that name, or null.
  const Node* Find(const std::string& name) const;
  const Node* FindId(int id) const;
  /// True when a street of the city or an outer road joins the two junctions.
  bool Joined(int a, int b) const;
  /// The pose `at` metres from junction `from` towards `to` on the right-hand lane (moved
  /// `lateral` metres further right), facing the way the lane runs.
  Pose LanePose(int from, int to, float at, float lateral = 0.0f) const;
  /// Metres between two junctions.
  float Distance(int a, int b) const;
  /// The half size of the whole world's ground.
  float halfExtent() const;

  /// Adds the outer roads to `graph` (which already holds the city's streets).
  void AddOuterRoads(platform::RoadGraph& graph) const;

  /// The open world round `city`.
  static OpenWorldLayout Build(const CityLayout& city);
  /// Round the default city.
  static const OpenWorldLayout& Default();
};

}  // namespace game::scenes
