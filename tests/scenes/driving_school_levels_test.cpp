/*
 * Checks the driving school's levels, from how JSON places become positions in the city to whether
 * the shipped levels can really be driven. For each shipped level a route is planned on the road
 * graph under that level's closures and bans, cut into samples and tested against the level's
 * volumes. The order in which the samples enter the volumes, and the turn that follows, show
 * whether the level makes sense. The parameterised suite at the end breaks one value of a small
 * level at a time and checks the error.
 */
#include "scenes/driving_school_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/vehicle/road_graph.h"
#include "scenes/data_files.h"

namespace {

using game::scenes::CityLayout;
using game::scenes::DataError;
using game::scenes::DrivingSchoolData;
using game::scenes::DrivingSchoolLevel;
using game::scenes::RoadSign;
using nlohmann::json;

/// A level small enough to read: start, one checkpoint, one rule, the destination.
json SmallSchool() {
  // The rule gives neither a size nor a sign, so both have to be filled in from its tag and flags.
  // The broken cases below each start from this level.
  return json::parse(R"({"levels": [{
    "level": 1, "title": "Left Turn", "icon": "leftTurn",
    "instruction": "Turn left.", "alert": "Indicate now.", "countdown": 100,
    "start": {"street": [[1, 0], [1, 1]], "at": 20},
    "checkpoints": [{"street": [[1, 0], [1, 1]], "at": 55}],
    "rules": [{"tag": "DSOperationsStay", "flags": ["isStopSign"], "street": [[1, 0], [1, 1]],
               "at": 90, "lateral": 0.5}],
    "destination": {"street": [[1, 1], [0, 1]], "at": 72}
  }]})");
}

TEST(DrivingSchoolLevels, PlacesAreResolvedOnTheRightHandLaneOfTheirStreet) {
  const CityLayout& city = CityLayout::Default();
  DrivingSchoolData school = DrivingSchoolData::FromJson(SmallSchool(), "test.json", city);
  ASSERT_EQ(school.count(), 1);
  const DrivingSchoolLevel& level = *school.Find(1);
  // Street (1,0) -> (1,1) runs along +Z; its right-hand lane is half a lane towards +X.
  platform::Vec3 from = city.nodes[static_cast<std::size_t>(city.NodeAt(1, 0))].position;
  platform::Vec3 lane = from + platform::Vec3{city.laneWidth * 0.5f, 0.0f, 0.0f};
  // "at" is the distance in metres from the street's first intersection, so 20 puts the bus 20 m
  // along +Z in the lane's centre.
  EXPECT_NEAR(glm::distance(level.busStart.position, lane + platform::Vec3{0, 0, 20}), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(level.busStart.rotation * platform::kForward, platform::kForward), 1.0f,
              1e-4f);
  // A volume stands on the road: its centre half its height up, its default size by its tag.
  const auto& stop = level.rules.at(0);
  EXPECT_EQ(stop.volume.size, (platform::Vec3{4.0f, 5.0f, 12.0f}));
  // A box 5 m high standing on the road has its centre at 2.5 m.
  EXPECT_NEAR(stop.volume.pose.position.y, 2.5f, 1e-4f);
  // "lateral" is added to the lane's centre and not to the street's: 0.5 moves the volume half a
  // metre further towards the kerb.
  EXPECT_NEAR(stop.volume.pose.position.x, lane.x + 0.5f, 1e-3f);
  EXPECT_EQ(stop.volume.fromNode, city.NodeAt(1, 0));
  EXPECT_EQ(stop.volume.toNode, city.NodeAt(1, 1));
  // What the world shows and how long the model pupil stands follow from the flags.
  EXPECT_TRUE(stop.flags.isStopSign);
  EXPECT_EQ(stop.sign, RoadSign::Stop);
  EXPECT_FLOAT_EQ(stop.stopSeconds, 2.0f);
  // The street (1,1) -> (0,1) runs along -X; the bus is parked on and over towards the kerb.
  platform::Vec3 dir = level.destination.pose.rotation * platform::kForward;
  EXPECT_NEAR(dir.x, -1.0f, 1e-4f);
  // Only the signs of the offset are tested: ahead of the destination along its heading, and to
  // its right.
  platform::Vec3 park = level.parkingMarker.position - level.destination.pose.position;
  EXPECT_GT(glm::dot(park, dir), 0.0f);
  EXPECT_GT(glm::dot(park, game::scenes::RightOf(dir)), 0.0f);
  // Levels are counted from 1, so with a single level both 0 and 2 lie outside and give null.
  EXPECT_EQ(school.Find(0), nullptr);
  EXPECT_EQ(school.Find(2), nullptr);
}

/// The road a level's route takes: the planner's way from the bus to the destination,
/// with the level's closed lanes and banned turns, sampled every half metre.
std::vector<platform::Vec3> RouteOf(const DrivingSchoolLevel& level, const CityLayout& city) {
  // Each call builds a new graph, because closing lanes and banning turns changes it. On a shared
  // graph one level's closures would still apply to the next.
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump());
  for (const auto& lane : level.closedLanes) graph->CloseLane(lane.fromNode, lane.toNode);
  for (const auto& t : level.bannedTurns) graph->BanTurn(t.fromNode, t.atNode, t.toNode);
  platform::Vec3 heading = level.busStart.rotation * platform::kForward;
  platform::Vec3 toHeading = level.destination.pose.rotation * platform::kForward;
  // Both headings are given, so the route has to leave the way the bus faces and arrive the way it
  // is meant to park.
  std::vector<platform::Vec3> line = graph->PlanPath(level.busStart.position, heading,
                                                     level.destination.pose.position, &toHeading);
  std::vector<platform::Vec3> samples;
  // Starts at 1 because each step looks back at the point before. A path with fewer than two
  // points gives no samples, which the caller treats as a failure.
  for (std::size_t i = 1; i < line.size(); ++i) {
    platform::Vec3 d = line[i] - line[i - 1];
    // Rounding down means that samples lie half a metre apart or a little more: a 1.2 m piece gets
    // 2 steps of 0.6 m. At least one step is made, so a very short piece still adds its first
    // point.
    int steps = std::max(1, static_cast<int>(glm::length(d) / 0.5f));
    // The end of a piece is left out because the next piece begins with it. The very last point of
    // the path is therefore not among the samples.
    for (int k = 0; k < steps; ++k) samples.push_back(line[i - 1] + d * (float(k) / float(steps)));
  }
  return samples;
}

bool Inside(const game::scenes::LevelVolume& v, const platform::Vec3& p) {
  // Turning the offset back by the box's rotation lets it be compared with half the size on each
  // axis, whichever way the street runs. Height is left out, since the route runs along the road
  // while the centre of the volume is above it.
  platform::Vec3 local = glm::inverse(v.pose.rotation) * (p - v.pose.position);
  return std::abs(local.x) <= v.size.x * 0.5f && std::abs(local.z) <= v.size.z * 0.5f;
}

/// The first sample inside the volume, or -1.
int FirstInside(const std::vector<platform::Vec3>& route, const game::scenes::LevelVolume& v) {
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (Inside(v, route[i])) return static_cast<int>(i);
  }
  return -1;
}

/// Which way the route turns after sample `i`: + left, - right, 0 straight on.
int TurnAfter(const std::vector<platform::Vec3>& route, int i) {
  // Indices beyond either end are held at the first or last sample, so a volume near the start or
  // the end of the route doesn't read outside the vector.
  auto at = [&](int k) {
    return route[static_cast<std::size_t>(std::clamp(k, 0, int(route.size()) - 1))];
  };
  // The direction over the last ten samples, about 5 m, before the volume is reached.
  platform::Vec3 before = at(i) - at(i - 10);
  platform::Vec3 after = at(i + 80) - at(i + 50);  // 25 to 40 m on, round the corner
  // Heading +Z and then +X, a right turn, gives 0 * 0 - 1 * 1 = -1. Heading +Z and then -X gives
  // +1, a left turn.
  float cross = before.x * after.z - before.z * after.x;
  float along = glm::dot(glm::normalize(before), glm::normalize(after));
  // Above 0.9 the two directions differ by less than about 26 degrees, which counts as straight
  // on. A right-angled corner gives about 0.
  if (along > 0.9f) return 0;
  return cross > 0.0f ? 1 : -1;
}

TEST(DrivingSchoolLevels, EachShippedRouteRunsThroughItsCheckpointsAndRulesTheRightWay) {
  const CityLayout& city = CityLayout::Default();
  const DrivingSchoolData& school = DrivingSchoolData::Default();
  // The shipped file must fill every level number that is allowed, so removing a level fails here
  // at once.
  ASSERT_EQ(school.count(), DrivingSchoolData::kMaxLevels);
  // This graph has no closures or bans. It serves only to look up the lane that the bus starts on,
  // and can be shared by all levels.
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump());
  for (const DrivingSchoolLevel& level : school.levels) {
    SCOPED_TRACE("level " + std::to_string(level.level) + " " + level.title);
    // Compares addresses: Find must return the element in the list itself, not another level with
    // the same number.
    EXPECT_EQ(school.Find(level.level), &level);
    // The bus starts on its lane, facing the way the lane runs.
    platform::Vec3 heading = level.busStart.rotation * platform::kForward;
    auto lane = graph->NearestLane(level.busStart.position, &heading);
    EXPECT_LT(lane.distance, 0.5f);
    EXPECT_GT(glm::dot(graph->LaneDirection(lane.lane), heading), 0.99f);

    std::vector<platform::Vec3> route = RouteOf(level, city);
    ASSERT_FALSE(route.empty());
    EXPECT_LT(glm::distance(route.back(), level.destination.pose.position), 3.0f);
    // A missed checkpoint gives -1, which is never greater than last, so one comparison catches
    // both a miss and a wrong order. Starting at -1 still lets the first checkpoint lie at sample
    // 0.
    int last = -1;
    for (std::size_t c = 0; c < level.checkpoints.size(); ++c) {
      int at = FirstInside(route, level.checkpoints[c]);
      EXPECT_GT(at, last) << "checkpoint " << c << " missed or out of order";
      last = at;
    }
    // The failure volumes must lie off the correct route, or a pupil who drives it properly would
    // run into one.
    for (const auto& failure : level.failures) EXPECT_EQ(FirstInside(route, failure), -1);
    for (std::size_t r = 0; r < level.rules.size(); ++r) {
      const auto& rule = level.rules[r];
      SCOPED_TRACE("rules[" + std::to_string(r) + "]");
      int at = FirstInside(route, rule.volume);
      const auto& f = rule.flags;
      // For these two flags, staying out is the correct result, so the checks further down, which
      // need the route to pass through, are skipped.
      if (f.isRoadClosed || f.isExitRoad) {
        EXPECT_EQ(at, -1) << "the route runs into a road it may not take";
        continue;
      }
      // Obstacles are passed on the other lane, and the volume beside them with them.
      if (f.ForbidsEntry() || (f.isTurningLeft && rule.volume.size.x < 4.0f)) continue;
      EXPECT_GE(at, 0) << "the route never passes the volume";
      // The miss is already reported above. Going on would ask for the turn after sample -1.
      if (at < 0) continue;
      // An alert only has to be passed; the turn checks are for the other volumes.
      if (rule.tag == game::scenes::kAlertTag) continue;
      int turn = TurnAfter(route, at);
      if (f.isLeftTurn) {
        EXPECT_EQ(turn, 1);
      }
      // A U-turn is expected to show up as a turn to the right, so it shares this check.
      if (f.isRightTurn || f.isUTurn) {
        EXPECT_EQ(turn, -1);
      }
      // At the lights, and where turning left is forbidden, the planned route has to go straight
      // on.
      if (f.isTrafficLights || f.isNotToTurnLeft) {
        EXPECT_EQ(turn, 0);
      }
    }
    // The countdown leaves a careful driver time: 20 km/h, half a minute a rule, the opening.
    float metres = 0.5f * static_cast<float>(route.size());
    // Worked through for 400 m and 4 rules: 20 s to begin, 400 / 5.56 = 72 s of driving and 4 * 5
    // = 20 s for the rules, so the countdown must be above 112 s.
    float careful = 20.0f + metres / (20.0f / 3.6f) + 5.0f * static_cast<float>(level.rules.size());
    EXPECT_GT(level.countdown, careful) << metres << " m";
  }
}

struct BrokenSchoolLevelCase {
  // Also becomes part of the test's name, so it may hold only letters and digits and must be
  // different for each case.
  const char* name;
  std::function<void(json&)> breakIt;
  // Where the fault is, as the message should give it. It is searched for separately from the
  // rule, so the wording between the two may change.
  const char* entry;
  const char* rule;
};

class BrokenSchool : public testing::TestWithParam<BrokenSchoolLevelCase> {};

TEST_P(BrokenSchool, StopsWithTheFileTheEntryAndTheRule) {
  json data = SmallSchool();
  // Works on a copy made for this case alone, so the order in which the cases run doesn't matter.
  GetParam().breakIt(data);
  try {
    DrivingSchoolData::FromJson(data, "drivingschool.json", CityLayout::Default());
    // Reached only if the broken data was accepted without an exception.
    FAIL() << "no error for " << GetParam().name;
  } catch (const DataError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("data/drivingschool.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().entry), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().rule), std::string::npos) << message;
  }
}

// Returns a reference into the document, so an assignment through it changes the data under test.
// The document must already hold at least one level.
json& Level(json& d) { return d["levels"][0]; }

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenSchool,
    testing::Values(
        BrokenSchoolLevelCase{"NoLevels", [](json& d) { d["levels"] = json::array(); }, "levels",
                              "at least one level"},
        BrokenSchoolLevelCase{"NumberedFromTwo", [](json& d) { Level(d)["level"] = 2; },
                              "levels[0] (level 2)", "numbered 1, 2, 3"},
        BrokenSchoolLevelCase{"UnknownFlag",
                              [](json& d) { Level(d)["rules"][0]["flags"][0] = "isFlying"; },
                              "levels[0] (level 1) rules[0]", "\"isFlying\" is not a rule flag"},
        BrokenSchoolLevelCase{"AlertPanelOffAnAlert",
                              [](json& d) { Level(d)["rules"][0]["flags"][0] = "isAlertPanel"; },
                              "rules[0]", "isAlertPanel belongs on an \"Alert\" volume"},
        BrokenSchoolLevelCase{"UnknownTag", [](json& d) { Level(d)["rules"][0]["tag"] = "Stop"; },
                              "rules[0]", "tag must be"},
        BrokenSchoolLevelCase{"StreetNotANeighbour",
                              [](json& d) {
                                // The street still starts at [1, 0], and [3, 3] is more than one
                                // block away from it.
                                Level(d)["checkpoints"][0]["street"][1] = {3, 3};
                              },
                              "checkpoints[0]", "neighbouring intersections"},
        BrokenSchoolLevelCase{"StreetOffTheGrid",
                              [](json& d) {
                                Level(d)["start"]["street"][0] = {9, 0};
                              },
                              "start", "outside the grid"},
        BrokenSchoolLevelCase{"StreetThatWouldWrapOntoTheGrid",
                              [](json& d) {
                                // 4294967296 is 2^32 and would become column 0 if it were cut to
                                // 32 bits. The level number 4294967297 below would become 1 in the
                                // same way, so both must be refused before they are narrowed.
                                Level(d)["start"]["street"][0] = {4294967296ull, 0};
                              },
                              "start", "outside the grid"},
        BrokenSchoolLevelCase{"AtBeyondFloatRange",
                              [](json& d) { Level(d)["destination"]["at"] = 1e300; }, "destination",
                              "at must be between 0 and 110"},
        BrokenSchoolLevelCase{"LevelNumberThatWouldWrap",
                              [](json& d) { Level(d)["level"] = 4294967297ull; }, "levels[0]",
                              "levels must be numbered 1, 2, 3"},
        BrokenSchoolLevelCase{"AtPastTheStreet",
                              [](json& d) { Level(d)["destination"]["at"] = 140; }, "destination",
                              "at must be between 0 and 110"},
        BrokenSchoolLevelCase{"NoCheckpoints",
                              [](json& d) { Level(d)["checkpoints"] = json::array(); },
                              "levels[0] (level 1)", "at least one checkpoint"},
        BrokenSchoolLevelCase{"UnknownIcon", [](json& d) { Level(d)["icon"] = "rocket"; },
                              "levels[0]", "\"rocket\" is not an icon"},
        BrokenSchoolLevelCase{"EmptyTitle", [](json& d) { Level(d)["title"] = ""; }, "levels[0]",
                              "title must be a text"},
        BrokenSchoolLevelCase{"CountdownTooShort", [](json& d) { Level(d)["countdown"] = 5; },
                              "levels[0]", "countdown must be between 30 and 900"},
        BrokenSchoolLevelCase{"FlatVolume",
                              [](json& d) {
                                // Only the height is zero; the other two sides are valid, so each
                                // side has to be checked by itself.
                                Level(d)["rules"][0]["size"] = {4, 0, 4};
                              },
                              "rules[0]", "size must be 0.5 to 120"},
        BrokenSchoolLevelCase{"UnknownSign",
                              [](json& d) { Level(d)["rules"][0]["sign"] = "moose"; }, "rules[0]",
                              "\"moose\" is not a road sign"},
        BrokenSchoolLevelCase{"BannedTurnAcrossTheCity",
                              [](json& d) {
                                // The turn starts from a proper neighbour of [1, 1], so only its
                                // far end breaks the rule.
                                Level(d)["bannedTurns"] = json::parse(
                                    R"([{"from": [1, 0], "at": [1, 1], "to": [3, 3]}])");
                              },
                              "bannedTurns[0]", "neighbours of at"},
        BrokenSchoolLevelCase{"TooManyLevels",
                              [](json& d) {
                                // A copy and not a reference, because the loop writes to the list
                                // that the level came from.
                                json one = Level(d);
                                // Twenty-one levels are one more than allowed. They are numbered
                                // correctly from 1, so the numbering rule can't be the one that
                                // refuses them.
                                for (int i = 1; i <= 21; ++i) {
                                  one["level"] = i;
                                  // Assigning to the index just past the end makes the JSON array
                                  // grow by one. The first pass overwrites the level that is
                                  // already there.
                                  d["levels"][static_cast<std::size_t>(i - 1)] = one;
                                }
                              },
                              "levels", "at most 20 levels"}),
    [](const testing::TestParamInfo<BrokenSchoolLevelCase>& param) { return param.param.name; });

}  // namespace
