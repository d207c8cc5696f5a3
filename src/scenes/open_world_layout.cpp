/*
 * Joins the city's junctions and a fixed table of outer ones into a single set of nodes, linked by
 * outer roads. Build copies the city's junctions under their own ids, numbers the outer ones from
 * kFirstOuterId and turns the road table's names into ids. AddOuterRoads then extends a graph that
 * already holds the city, while the other methods answer questions about nodes, links, lanes and
 * size. The layout keeps a pointer to its city, so the city must outlive it.
 */
#include "scenes/open_world_layout.h"

#include <algorithm>
#include <cmath>

namespace game::scenes {

using platform::Vec3;

namespace {

struct OuterNode {
  const char* name;
  float x;
  float z;
};

// The ring runs 135 m outside the city's edge junctions; the works road and the
// depot yard lie east of it, the country road winds round the west.
constexpr float kRing = 300.0f;
// Ids follow the order of this table: RingSW is 100, RingS 101, and so on to Country4 at 116. An
// entry put in the middle shifts the ids of those after it.
constexpr OuterNode kOuterNodes[] = {
    {"RingSW", -kRing, -kRing},      {"RingS", -55.0f, -kRing},     {"RingSE", kRing, -kRing},
    {"RingE2", kRing, -120.0f},      {"RingE", kRing, 55.0f},       {"RingNE", kRing, kRing},
    {"RingN", 55.0f, kRing},         {"RingNW", -kRing, kRing},     {"RingW", -kRing, -55.0f},
    {"DepotNorth", 375.0f, 55.0f},   {"Works", 450.0f, 55.0f},      {"WorksSouth", 450.0f, -120.0f},
    {"DepotSouth", 375.0f, -120.0f}, {"Country1", -420.0f, -80.0f}, {"Country2", -540.0f, -10.0f},
    {"Country3", -560.0f, 140.0f},   {"Country4", -440.0f, 250.0f},
};

struct OuterRoad {
  const char* a;
  const char* b;
  float speedLimit;
  const char* kind;
};

// Roads name their ends, and each is listed once for both directions. In the city's names the
// column comes before the row: C32 is column 3, row 2.
constexpr OuterRoad kOuterRoads[] = {
    // The city's four exits onto the ring.
    {"C01", "RingW", 50.0f, "ring"},
    {"C32", "RingE", 50.0f, "ring"},
    {"C10", "RingS", 50.0f, "ring"},
    {"C23", "RingN", 50.0f, "ring"},
    // The ring, clockwise from the south-west corner.
    {"RingSW", "RingW", 60.0f, "ring"},
    {"RingW", "RingNW", 60.0f, "ring"},
    {"RingNW", "RingN", 60.0f, "ring"},
    {"RingN", "RingNE", 60.0f, "ring"},
    {"RingNE", "RingE", 60.0f, "ring"},
    {"RingE", "RingE2", 60.0f, "ring"},
    {"RingE2", "RingSE", 60.0f, "ring"},
    {"RingSE", "RingS", 60.0f, "ring"},
    {"RingS", "RingSW", 60.0f, "ring"},
    // The industrial quarter: the works road, its south side and the depot yard between.
    {"RingE", "DepotNorth", 40.0f, "works"},
    {"DepotNorth", "Works", 40.0f, "works"},
    {"Works", "WorksSouth", 40.0f, "works"},
    {"WorksSouth", "DepotSouth", 40.0f, "works"},
    {"DepotSouth", "RingE2", 40.0f, "works"},
    {"DepotNorth", "DepotSouth", 30.0f, "yard"},
    // The country road.
    {"RingW", "Country1", 70.0f, "country"},
    {"Country1", "Country2", 70.0f, "country"},
    {"Country2", "Country3", 70.0f, "country"},
    {"Country3", "Country4", 70.0f, "country"},
    {"Country4", "RingNW", 70.0f, "country"},
};

// City ids double as indices into the city's node list, so they stay apart from the outer ones
// only while the city has at most 100 junctions.
constexpr int kFirstOuterId = 100;

}  // namespace

const OpenWorldLayout::Node* OpenWorldLayout::Find(const std::string& name) const {
  for (const Node& node : nodes) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

const OpenWorldLayout::Node* OpenWorldLayout::FindId(int id) const {
  for (const Node& node : nodes) {
    if (node.id == id) return &node;
  }
  return nullptr;
}

// Order does not matter: a to b and b to a are the same link. City streets count too when a city
// is set.
bool OpenWorldLayout::Joined(int a, int b) const {
  for (const Road& road : roads) {
    if ((road.a == a && road.b == b) || (road.a == b && road.b == a)) return true;
  }
  if (!city) return false;
  for (const auto& street : city->streets) {
    if ((street.a == a && street.b == b) || (street.a == b && street.b == a)) return true;
  }
  return false;
}

// Measures the straight line whether or not a road joins the two. An unknown id gives 0, the same
// as a node to itself.
float OpenWorldLayout::Distance(int a, int b) const {
  const Node* p = FindId(a);
  const Node* q = FindId(b);
  if (!p || !q) return 0.0f;
  return glm::length(q->position - p->position);
}

// `at` is metres from the first node and `lateral` metres right of the lane's middle. With 4 m
// lanes and no lateral, the pose is 2 m right of the centre line; swapping the nodes gives the
// oncoming lane. Both ids must exist and differ in position, or there is no direction to
// normalize.
Pose OpenWorldLayout::LanePose(int from, int to, float at, float lateral) const {
  const Vec3 p = FindId(from)->position;
  const Vec3 q = FindId(to)->position;
  const Vec3 direction = glm::normalize(q - p);
  const Vec3 right = RightOf(direction);
  return {p + direction * at + right * (laneWidth * 0.5f + lateral),
          platform::LookRotation(direction)};
}

float OpenWorldLayout::halfExtent() const {
  float extent = city ? city->halfExtent() : 0.0f;
  for (const Node& node : nodes) {
    // Takes the farthest coordinate on either axis. Country3 at x -560 makes the default result at
    // least 680 with the 120 m border.
    extent = std::max({extent, std::abs(node.position.x), std::abs(node.position.z)});
  }
  return extent + 120.0f;
}

void OpenWorldLayout::AddOuterRoads(platform::RoadGraph& graph) const {
  for (const Node& node : nodes) {
    // City nodes are skipped because the graph has them already. The new ones go in before the
    // roads that refer to them.
    if (node.id >= kFirstOuterId) graph.AddNode(node.id, node.position);
  }
  for (const Road& road : roads) graph.AddRoad(road.a, road.b, laneWidth, road.speedLimit);
}

OpenWorldLayout OpenWorldLayout::Build(const CityLayout& city) {
  OpenWorldLayout world;
  world.city = &city;
  world.laneWidth = city.laneWidth;
  world.roadWidth = city.roadWidth;
  for (int row = 0; row < city.rows; ++row) {
    for (int column = 0; column < city.columns; ++column) {
      const int id = city.NodeAt(column, row);
      world.nodes.push_back({"C" + std::to_string(column) + std::to_string(row), id,
                             city.nodes[static_cast<std::size_t>(id)].position});
    }
  }
  int id = kFirstOuterId;
  for (const OuterNode& node : kOuterNodes) {
    world.nodes.push_back({node.name, id++, Vec3{node.x, 0.0f, node.z}});
  }
  for (const OuterRoad& road : kOuterRoads) {
    // These pointers lead into the node list, which must not grow inside this loop.
    const Node* a = world.Find(road.a);
    const Node* b = world.Find(road.b);
    // The city's exits are at fixed junctions: a smaller city has no such exit.
    if (!a || !b) continue;
    world.roads.push_back({a->id, b->id, road.speedLimit, road.kind});
  }
  return world;
}

const OpenWorldLayout& OpenWorldLayout::Default() {
  static const OpenWorldLayout world = Build(CityLayout::Default());
  return world;
}

}  // namespace game::scenes
