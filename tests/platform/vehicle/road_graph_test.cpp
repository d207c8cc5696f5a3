/*
 * Checks RoadGraph from both ends: reading a graph from JSON, errors included, and asking finished
 * graphs for lanes, routes and paths. A lane is one-way, goes by its index and lies half its width
 * to the right of the line between its nodes, which is where the expected coordinates come from.
 * FindRoute answers in lane indices, PlanPath in points.
 */
#include "platform/vehicle/road_graph.h"

#include <gmock/gmock.h>

namespace {
using namespace platform;

TEST(RoadGraphTest, ReadsNodesAndLanesFromJson) {
  std::string error;
  auto g = RoadGraph::FromJson(R"({
    "nodes": [{"id": 1, "x": 0, "z": 0}, {"id": 2, "x": 100, "z": 0}, {"id": 3, "x": 100, "z": 50}],
    "lanes": [{"from": 1, "to": 2, "twoWay": true},
              {"from": 2, "to": 3, "width": 4, "speedLimit": 30}]
  })",
                               &error);
  ASSERT_TRUE(g) << error;
  EXPECT_EQ(g->nodes().size(), 3u);
  // The two-way entry makes lanes 0 (1 to 2) and 1 (2 to 1), the one-way entry lane 2. ASSERT ends
  // the test on a wrong count, before lane 2 is read.
  ASSERT_EQ(g->lanes().size(), 3u);
  EXPECT_EQ(g->lanes()[2].speedLimit, 30.0f);
  // Driving on the right: eastbound runs south of the centre line (right of +X is -Z).
  EXPECT_NEAR(g->LaneStart(0).z, -1.75f, 1e-4f);
  EXPECT_NEAR(g->LaneStart(1).z, 1.75f, 1e-4f);
  EXPECT_NEAR(g->LaneStart(2).x, 102.0f, 1e-4f);  // northbound, 4 m wide: 2 m to the east
}

TEST(RoadGraphTest, ALanesRotationLooksAlongItAfterANodeMoves) {
  RoadGraph g;
  g.AddNode(1, Vec3{0.0f});
  g.AddNode(2, Vec3{100.0f, 0.0f, 0.0f});
  g.AddRoad(1, 2);
  // Adding id 2 again moves that node, and the lanes already laid must follow it.
  g.AddNode(2, Vec3{0.0f, 0.0f, -60.0f});  // the road now runs south
  for (int lane = 0; lane < 2; ++lane) {
    SCOPED_TRACE(lane);
    // Lane 0 now points exactly against kForward (+Z), where the shortest turn between the two has
    // no unique axis, so both lanes are checked.
    const Vec3 ahead = g.LaneRotation(lane) * kForward;
    EXPECT_NEAR(glm::length(ahead - g.LaneDirection(lane)), 0.0f, 1e-5f);
  }
  EXPECT_NEAR(g.LaneDirection(0).z, -1.0f, 1e-5f);
}

struct BadGraph {
  const char* json;
  const char* message;
};

class RoadGraphErrorTest : public ::testing::TestWithParam<BadGraph> {};

TEST_P(RoadGraphErrorTest, NamesTheEntryAndTheRule) {
  std::string error;
  EXPECT_FALSE(RoadGraph::FromJson(GetParam().json, &error));
  // Only a part of the text is matched, so the wording around the entry and the rule may change
  // freely.
  EXPECT_THAT(error, ::testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoadGraphErrorTest,
    ::testing::Values(
        BadGraph{"{nope", "not valid JSON"}, BadGraph{R"({"lanes": []})", "\"nodes\" array"},
        BadGraph{R"({"nodes": [{"id": 1, "x": 0}], "lanes": []})", "nodes[0]"},
        BadGraph{R"({"nodes": [{"id": 1, "x": 0, "z": 0}, {"id": 1, "x": 5, "z": 0}],
                     "lanes": []})",
                 "nodes[1]: node id 1 appears twice"},
        BadGraph{R"({"nodes": [{"id": 1, "x": 0, "z": 0}], "lanes": [{"from": 1, "to": 7}]})",
                 "lanes[0]: node 7 is not in nodes"},
        BadGraph{R"({"nodes": [{"id": 1, "x": 0, "z": 0}], "lanes": [{"from": 1, "to": 1}]})",
                 "two different nodes"}));

TEST(RoadGraphTest, GridRoutesTheShortWayAndPlansRightHandCorners) {
  RoadGraph g = RoadGraph::Grid(3, 3, 50.0f);
  EXPECT_EQ(g.nodes().size(), 9u);
  EXPECT_EQ(g.lanes().size(), 24u);  // 12 roads, both ways

  // A bus heading east just past node 0; facing west it would pick the other lane.
  Vec3 east = kRight;
  auto q = g.NearestLane(Vec3(10.0f, 0.0f, -1.0f), &east);
  EXPECT_EQ(g.lanes()[q.lane].from, 0);
  EXPECT_EQ(g.lanes()[q.lane].to, 1);
  Vec3 west = kLeft;
  // The westbound line at z = 1.75 is 2.75 m from this point and the eastbound one only 0.75 m, so
  // the heading must outweigh the distance.
  EXPECT_EQ(g.lanes()[g.NearestLane(Vec3(10.0f, 0.0f, -1.0f), &west).lane].to, 0);

  // From node 0 east to the far corner, node 8: two lanes east and two north, or the reverse.
  auto path = g.PlanPath(Vec3(5.0f, 0.0f, -1.75f), east, Vec3(100.0f, 0.0f, 90.0f));
  ASSERT_GE(path.size(), 4u);
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  // East to x = 101.75 is 96.75 m and north to z = 90 another 91.75 m, 188.5 m in all. A detour
  // round one more block would add about 100 m and break the bound.
  EXPECT_LT(length, 210.0f);
  // The corner at node 2 (100, 0): eastbound lane z = -1.75 meets northbound x = 101.75.
  EXPECT_THAT(path, ::testing::Contains(::testing::Truly([](const Vec3& p) {
                return glm::distance(p, Vec3(101.75f, 0.0f, -1.75f)) < 0.01f;
              })));
}

TEST(RoadGraphTest, GoalBehindOnTheSameLaneGoesRoundTheBlock) {
  RoadGraph g = RoadGraph::Grid(2, 2, 40.0f);
  auto path = g.PlanPath(Vec3(30.0f, 0.0f, -1.75f), kRight, Vec3(10.0f, 0.0f, -1.75f));
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  // The lanes run 1.75 m outside the block, so a lap is 4 x 43.5 = 174 m; going from x = 30 round
  // to x = 10 leaves 154 m.
  EXPECT_GT(length, 150.0f);  // once round the 40 m block
  EXPECT_TRUE(RoadGraph().PlanPath(Vec3(0.0f), kForward, Vec3(5.0f)).size() == 2);  // no roads
}

TEST(RoadGraphTest, ClosedLanesAndBannedTurnsAreNeverTaken) {
  // Nodes 0 1 2 / 3 4 5 / 6 7 8, row by row. From 0 -> 1 the short way onto 4 -> 7 is 1 -> 4.
  RoadGraph g = RoadGraph::Grid(3, 3, 100.0f);
  auto lane = [&](int from, int to) {
    for (int i = 0; i < static_cast<int>(g.lanes().size()); ++i) {
      const RoadLane& l = g.lanes()[static_cast<std::size_t>(i)];
      if (l.from == from && l.to == to) return i;
    }
    return -1;
  };
  // Lists the node at the end of each lane, so the first lane's start is left out: 0 -> 1 -> 4 ->
  // 7 reads {1, 4, 7}.
  auto nodesOf = [&](const std::vector<int>& route) {
    std::vector<int> nodes;
    for (int l : route) nodes.push_back(g.lanes()[static_cast<std::size_t>(l)].to);
    return nodes;
  };
  EXPECT_EQ(nodesOf(g.FindRoute(lane(0, 1), lane(4, 7))), (std::vector<int>{1, 4, 7}));
  g.CloseLane(1, 4);
  EXPECT_FALSE(g.LaneOpen(lane(1, 4)));
  EXPECT_TRUE(g.LaneOpen(lane(4, 1)));  // closed one way only
  EXPECT_EQ(nodesOf(g.FindRoute(lane(0, 1), lane(4, 7))), (std::vector<int>{1, 2, 5, 4, 7}));
  g.BanTurn(5, 4, 7);
  // Node 4 also joins 5 and 7: turning back to 5 is not offered, and 7 is banned from this side.
  EXPECT_THAT(g.NextLanes(lane(5, 4)), testing::UnorderedElementsAre(lane(4, 1), lane(4, 3)));
  std::vector<int> nodes = nodesOf(g.FindRoute(lane(0, 1), lane(4, 7)));
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes.back(), 7);
  // Adding 2 to `i` instead of taking 2 from the unsigned size keeps a route of one node from
  // wrapping round.
  for (std::size_t i = 0; i + 2 < nodes.size(); ++i) {
    EXPECT_FALSE(nodes[i] == 5 && nodes[i + 1] == 4 && nodes[i + 2] == 7);
    EXPECT_FALSE(nodes[i] == 1 && nodes[i + 1] == 4);
  }
}

}  // namespace
