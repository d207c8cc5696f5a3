/*
 * Builds one small hand-written level into the default city and checks what stands on the street,
 * what the road graph and traffic are told, and how an autopilot works a bus's indicators. The
 * fixture loads the city's lanes into the global road graph, adds a traffic system and then builds
 * the level, so the build finds both in place. The tests read the results back through object
 * paths, the graph's rules and the traffic system's junction callback. As the graph is global, it
 * is cleared after each test.
 */
#include "scenes/driving_school_world.h"

#include <gtest/gtest.h>

#include <string>

#include "drivingschool/ds_light_controller.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/road_graph.h"
#include "support/engine_fixture.h"
#include "world/traffic_light.h"

namespace {

using game::TrafficLight;
using game::scenes::CityLayout;
using game::scenes::DrivingSchoolData;
using game::scenes::DrivingSchoolLevel;
using platform::GameObject;
using platform::RoadRule;
using platform::Vec3;

/// Up (1,0) -> (1,1) through a stop line, a light at (1,1), a person crossing, and a
/// closed road on the left at (1,1).
DrivingSchoolLevel SmallLevel() {
  // A street runs from its first node to its second, and "at" is a distance along it in that
  // direction. The order of the rules matters to the tests: signs, lines and barriers take the
  // index of their rule, so the stop is Stop0 and StopLine0, the light's line is StopLine1 and the
  // closed road is Barrier2 and RoadClosed2. The light itself is Light0 although its rule has
  // index 1, because lights are counted separately.
  auto data = nlohmann::json::parse(R"({"levels": [{
    "level": 1, "title": "Test", "icon": "testDrive", "instruction": "Drive.",
    "alert": "Careful.", "countdown": 100,
    "start": {"street": [[1, 0], [1, 1]], "at": 10},
    "checkpoints": [{"street": [[1, 1], [1, 2]], "at": 40}],
    "rules": [
      {"tag": "DSOperationsStay", "flags": ["isStopSign"], "street": [[1, 0], [1, 1]], "at": 40,
       "stopSeconds": 3},
      {"tag": "DSOperations", "flags": ["isTrafficLights"], "street": [[1, 0], [1, 1]], "at": 97},
      {"tag": "DSOperations", "flags": ["isRoadClosed"], "street": [[1, 1], [0, 1]], "at": 12}
    ],
    "pedestrians": [{"street": [[1, 0], [1, 1]], "at": 70}],
    "closedLanes": [{"street": [[1, 1], [0, 1]]}],
    "destination": {"street": [[1, 1], [1, 2]], "at": 70}
  }]})");
  // The text goes through the same FromJson that reads level data, so volumes and poses are worked
  // out from the city's layout and not typed in here. If no level came back, at(0) would throw.
  return DrivingSchoolData::FromJson(data, "test.json", CityLayout::Default()).levels.at(0);
}

class DrivingSchoolWorldTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lanes must be there before the level is built, because the level's rules and closed
    // lanes refer to them and LaneOf searches them.
    platform::RoadGraph::current =
        *platform::RoadGraph::FromJson(CityLayout::Default().RoadGraphJson().dump());
    traffic = Create("Traffic")->AddComponent<platform::TrafficSystem>();
    level = SmallLevel();
    // The contents are created between BeginBuild and EndBuild, and one frame is run afterwards so
    // that the tests meet a world that has already started.
    engine().BeginBuild();
    GameObject* contents = Create("Level");
    game::scenes::BuildDrivingSchoolWorld(level, &contents->transform());
    engine().EndBuild();
    Step();
  }
  void TearDown() override {
    platform::RoadGraph::current.Clear();
    EngineTest::TearDown();
  }
  // Finds the index of the lane between two neighbouring nodes, or -1 if there is none. Lanes have
  // a direction: (1,1) to (0,1) and (0,1) to (1,1) are two lanes with two indices, which the
  // closed-road check depends on.
  int LaneOf(int fromNode, int toNode) const {
    const auto& lanes = platform::RoadGraph::current.lanes();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
      if (lanes[i].from == fromNode && lanes[i].to == toNode) return static_cast<int>(i);
    }
    return -1;
  }

  platform::TrafficSystem* traffic = nullptr;
  DrivingSchoolLevel level;
};

TEST_F(DrivingSchoolWorldTest, PutsUpTheLightsSignsAndLinesWhereTheVolumesAre) {
  const CityLayout& city = CityLayout::Default();
  GameObject* light = platform::FindObject("Level/World/TrafficLights/Light0");
  ASSERT_NE(light, nullptr);
  ASSERT_NE(light->GetComponent<TrafficLight>(), nullptr);
  // The light stands on the right of the approach, just before the junction it guards.
  Vec3 junction = city.nodes[static_cast<std::size_t>(city.NodeAt(1, 1))].position;
  // The approach runs from (1,0) up to (1,1), towards +z with +x on its right. A negative z is
  // therefore short of the junction, and an x beyond half the road's width is off the carriageway
  // on the right.
  Vec3 spot = light->transform().position() - junction;
  EXPECT_LT(spot.z, 0.0f);
  EXPECT_GT(spot.x, city.roadWidth * 0.5f);
  EXPECT_LT(glm::length(spot), 12.0f);
  EXPECT_NE(platform::FindObject("Level/World/TrafficLights/Light0/Cross/Green"), nullptr);

  // The stop sign on the right-hand pavement before its volume, the line at its far end.
  GameObject* sign = platform::FindObject("Level/World/Signs/Stop0");
  ASSERT_NE(sign, nullptr);
  // The volume lies in the right-hand lane, whose centre is half a lane from the middle of the
  // road, so the kerb is roadWidth / 2 - laneWidth / 2 further right. With a road of 14 and lanes
  // of 3.5, for instance, that is 7 - 1.75 = 5.25. Along z, half the volume's length either way
  // gives its near end, which the sign stands before, and its far end, where the line is painted.
  const auto& stop = level.rules[0].volume;
  Vec3 fromStop = sign->transform().position() - stop.pose.position;
  EXPECT_GT(fromStop.x, city.roadWidth * 0.5f - city.laneWidth * 0.5f);  // past the kerb
  EXPECT_LT(fromStop.z, -stop.size.z * 0.5f);
  GameObject* line = platform::FindObject("Level/World/Markings/StopLine0");
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->transform().position().z, stop.pose.position.z + stop.size.z * 0.5f, 0.01f);
  EXPECT_NE(platform::FindObject("Level/World/Markings/StopLine1"), nullptr);  // at the light

  // A closed road is barred and signed on both sides; a person crosses at the zebra.
  EXPECT_NE(platform::FindObject("Level/World/Obstacles/Barrier2"), nullptr);
  EXPECT_NE(platform::FindObject("Level/World/Signs/RoadClosed2"), nullptr);
  EXPECT_NE(platform::FindObject("Level/World/Signs/RoadClosed2Left"), nullptr);
  GameObject* walker = platform::FindObject("Level/World/Pedestrians/Walker0");
  ASSERT_NE(walker, nullptr);
  // The tag is what makes a bus give way: the autopilot test below expects "Civilian" in yieldTo.
  EXPECT_EQ(walker->tag, "Civilian");
  EXPECT_NE(platform::FindObject("Level/World/Markings/Crossing0"), nullptr);
}

TEST_F(DrivingSchoolWorldTest, GivesTheRoadItsRulesAndHoldsTheTrafficAtRed) {
  const CityLayout& city = CityLayout::Default();
  const platform::RoadGraph& graph = platform::RoadGraph::current;
  int stops = 0;
  int signals = 0;
  int limits = 0;
  for (const RoadRule& r : graph.rules) {
    if (r.kind == RoadRule::Kind::Stop) {
      ++stops;
      EXPECT_FLOAT_EQ(r.seconds, 3.0f);
    }
    if (r.kind == RoadRule::Kind::Signal) ++signals;
    if (r.kind == RoadRule::Kind::SpeedLimit) ++limits;  // slow for the crossing
  }
  // One of each is expected: the stop and the signal come from the first two rules, the speed
  // limit from the pedestrian. A second one would mean that a rule was added twice.
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(limits, 1);
  const int n11 = city.NodeAt(1, 1);
  // Closing a lane shuts one direction. The way out of (1,1) is barred while the lane coming back
  // from (0,1) stays open.
  EXPECT_FALSE(graph.LaneOpen(LaneOf(n11, city.NodeAt(0, 1))));
  EXPECT_TRUE(graph.LaneOpen(LaneOf(city.NodeAt(0, 1), n11)));

  auto* light =
      platform::FindObject("Level/World/TrafficLights/Light0")->GetComponent<TrafficLight>();
  ASSERT_TRUE(traffic->mayEnterJunction);
  const int up = LaneOf(city.NodeAt(1, 0), n11);      // the approach the light faces
  const int across = LaneOf(city.NodeAt(2, 1), n11);  // the crossing street
  // This lane ends at (1,0), where the level has no light, so it must stay open whatever colour
  // Light0 shows.
  const int elsewhere = LaneOf(city.NodeAt(0, 0), city.NodeAt(1, 0));
  ASSERT_EQ(light->currentColor, TrafficLight::Red);
  EXPECT_FALSE(traffic->mayEnterJunction(up, -1));
  // The crossing street gets the opposite of what the light shows its own approach, so the two
  // never have leave to enter together in either phase checked here.
  EXPECT_TRUE(traffic->mayEnterJunction(across, -1));
  EXPECT_TRUE(traffic->mayEnterJunction(elsewhere, -1));
  StepFor(5.1);
  ASSERT_EQ(light->currentColor, TrafficLight::Green);
  EXPECT_TRUE(traffic->mayEnterJunction(up, -1));
  EXPECT_FALSE(traffic->mayEnterJunction(across, -1));
  // The loop keeps the last signal it meets, which is the one wanted because the count above found
  // exactly one.
  const RoadRule* signal = nullptr;
  for (const RoadRule& r : graph.rules) {
    if (r.kind == RoadRule::Kind::Signal) signal = &r;
  }
  ASSERT_NE(signal, nullptr);
  // The figure fits a light that is red for 5 s and then green for 5 s: after 5.1 s it has used
  // 0.1 s of its green and 4.9 s are left. The tolerance takes up the length of a frame.
  EXPECT_NEAR(signal->greenLeft(), 4.9f, 0.05f);
}

TEST_F(DrivingSchoolWorldTest, TheTaughtAutopilotWorksTheBusIndicatorsLikeAPupil) {
  using State = game::DS_LightController::IndicatorState;
  using Side = platform::Autopilot::Indicator;
  GameObject* bus = Create("Bus");
  auto* lights = bus->AddComponent<game::DS_LightController>();
  // The bus has nothing but its lights up to here; the autopilot found on the next line is put
  // there by this call. The test then calls onIndicate itself, so no driving is needed.
  game::scenes::TeachAutopilot(*bus);
  auto* pilot = bus->GetComponent<platform::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(pilot->yieldTo, (std::vector<std::string>{"Civilian"}));
  pilot->onIndicate(Side::Left);
  EXPECT_EQ(lights->currentIndicatorState, State::Left);
  pilot->onIndicate(Side::Right);
  EXPECT_EQ(lights->currentIndicatorState, State::Right);
  // A followed turn switches the indicator off for the pupil; cancelling it then changes nothing.
  lights->ToggleRightIndicator();
  // The lights are worked by toggles, so a cancel that toggled without looking at the current
  // state would switch the indicator back on here.
  pilot->onIndicate(Side::None);
  EXPECT_EQ(lights->currentIndicatorState, State::None);
  // Cancelling must also clear the state in which both sides flash, not just a single left or
  // right.
  lights->ToggleDoubleIndicator();
  pilot->onIndicate(Side::None);
  EXPECT_EQ(lights->currentIndicatorState, State::None);
}

}  // namespace
