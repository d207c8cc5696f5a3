#include "world/route_guide.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_rect_transform.h"
#include "platform/vehicle/road_graph.h"
#include "support/engine_fixture.h"

namespace {

using game::RouteGuide;
using platform::Vec2;
using platform::Vec3;
using Kind = RouteGuide::TurnKind;

// Headings along +z: x is to the right.
TEST(RouteGuideTurns, TheFirstRealBendIsTheTurn) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    Kind kind;
    float metres;
  };
  const Case cases[] = {
      {"straight to the stop", {{0, 0, 0}, {0, 0, 50}, {0, 0, 120}}, Kind::Straight, 120},
      {"right at the corner", {{0, 0, 0}, {0, 0, 40}, {60, 0, 40}}, Kind::Right, 40},
      {"left at the corner", {{0, 0, 0}, {0, 0, 40}, {-60, 0, 40}}, Kind::Left, 40},
      {"a gentle bend is no turn",
       {{0, 0, 0}, {0, 0, 40}, {10, 0, 80}, {10, 0, 100}},
       Kind::Straight,
       101.2f},
      {"pulling in at the kerb is no turn",
       {{0, 0, 0}, {0, 0, 80}, {3, 0, 80}},
       Kind::Straight,
       83},
      {"a bend already reached is behind",
       {{0, 0, 0}, {0, 0, 2}, {30, 0, 2}, {30, 0, 50}},
       Kind::Left,
       32},
  };
  for (const Case& c : cases) {
    RouteGuide::Turn turn = RouteGuide::NextTurn(c.points);
    EXPECT_EQ(turn.kind, c.kind) << c.what;
    EXPECT_NEAR(turn.metres, c.metres, 0.5f) << c.what;
  }
}

TEST(RouteGuideTurns, ArrowsAndRoundedDistances) {
  EXPECT_EQ(RouteGuide::ArrowFor(Kind::Left), "\u21B0");
  EXPECT_EQ(RouteGuide::ArrowFor(Kind::Right), "\u21B1");
  EXPECT_EQ(RouteGuide::ArrowFor(Kind::Straight), "\u2191");
  EXPECT_EQ(RouteGuide::DistanceText(124.0f), "120 m");
  EXPECT_EQ(RouteGuide::DistanceText(4.0f), "0 m");
  EXPECT_EQ(RouteGuide::DistanceText(730.0f), "750 m");
}

// A map 200 px square showing 50 m each way: a stop 25 m ahead sits half way up;
// one 400 m away to the left is held at the left edge, on the line towards it.
TEST(RouteGuideMarker, OnTheMapOrHeldAtItsEdge) {
  const Vec2 half{100.0f, 100.0f};
  bool edge = true;
  Vec2 p = RouteGuide::MapPosition({0, 0, 0}, {0, 0, 1}, {0, 0, 25}, 50.0f, half, 10.0f, &edge);
  EXPECT_FALSE(edge);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 50.0f, 1e-3f);

  // Facing +x, a stop towards -z lies to the right.
  p = RouteGuide::MapPosition({0, 0, 0}, {1, 0, 0}, {0, 0, -20}, 50.0f, half, 10.0f, &edge);
  EXPECT_NEAR(p.x, 40.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);

  p = RouteGuide::MapPosition({0, 0, 0}, {0, 0, 1}, {-400, 0, 100}, 50.0f, half, 10.0f, &edge);
  EXPECT_TRUE(edge);
  EXPECT_NEAR(p.x, -90.0f, 1e-3f);
  EXPECT_NEAR(p.y, 22.5f, 1e-3f);
}

class RouteGuideTest : public testing_support::EngineTest {};

// On a grid of roads the line bends at the junctions instead of cutting across the
// block, the next turn is announced, and the marker follows the stop.
TEST_F(RouteGuideTest, TheRouteFollowsTheRoads) {
  platform::RoadGraph roads = platform::RoadGraph::Grid(3, 3, 100.0f);
  platform::GameObject* bus = Create("Bus");
  bus->transform().SetPosition({1.75f, 0.0f, 20.0f});  // on the road x = 0, heading +z
  platform::GameObject* stop = Create("Stop");
  stop->transform().SetPosition({150.0f, 0.0f, 98.25f});  // on the road z = 100, east of x = 100
  stop->transform().SetRotation(platform::Euler(0.0f, 90.0f, 0.0f));

  platform::GameObject* routeObject = Create("Route");
  auto* line = routeObject->AddComponent<platform::MinimapRoute>();
  line->SetStart(&bus->transform());
  line->SetDestination(&stop->transform());
  auto* guide = routeObject->AddComponent<RouteGuide>();
  guide->route = line;
  guide->graph = &roads;
  platform::GameObject* turn = Create("Turn");
  guide->turnPanel = turn;
  platform::GameObject* map = platform::CreateUiObject("Map");
  map->GetComponent<platform::RectTransform>()->sizeDelta = {200.0f, 200.0f};
  guide->map = map->GetComponent<platform::RectTransform>();
  guide->stopMarker = platform::CreateUiObject("Marker", &map->transform())
                          ->GetComponent<platform::RectTransform>();
  StepFrames(2);

  ASSERT_GE(line->path.size(), 1u);
  EXPECT_GT(line->Length(), 200.0f) << "around the corner, not 160 m straight across";
  EXPECT_EQ(guide->nextTurn().kind, Kind::Right);
  EXPECT_NEAR(guide->nextTurn().metres, 80.0f, 4.0f);
  EXPECT_TRUE(turn->activeSelf());
  EXPECT_TRUE(guide->markerOnEdge()) << "the stop is beyond the 45 m the map shows";

  line->Clear();
  StepFrames(1);
  EXPECT_FALSE(turn->activeSelf());
  EXPECT_FALSE(guide->stopMarker->gameObject().activeSelf());
}

}  // namespace
