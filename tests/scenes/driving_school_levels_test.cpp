#include "scenes/driving_school_levels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
  EXPECT_NEAR(glm::distance(level.busStart.position, lane + platform::Vec3{0, 0, 20}), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(level.busStart.rotation * platform::kForward, platform::kForward), 1.0f,
              1e-4f);
  // A volume stands on the road: its centre half its height up, its default size by its tag.
  const auto& stop = level.rules.at(0);
  EXPECT_EQ(stop.volume.size, (platform::Vec3{4.0f, 5.0f, 12.0f}));
  EXPECT_NEAR(stop.volume.pose.position.y, 2.5f, 1e-4f);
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
  platform::Vec3 park = level.parkingMarker.position - level.destination.pose.position;
  EXPECT_GT(glm::dot(park, dir), 0.0f);
  EXPECT_GT(glm::dot(park, game::scenes::RightOf(dir)), 0.0f);
  EXPECT_EQ(school.Find(0), nullptr);
  EXPECT_EQ(school.Find(2), nullptr);
}

TEST(DrivingSchoolLevels, TheShippedLevelsStartOnTheirLaneFacingTheWayItRuns) {
  const CityLayout& city = CityLayout::Default();
  const DrivingSchoolData& school = DrivingSchoolData::Default();
  ASSERT_GE(school.count(), 1);
  ASSERT_LE(school.count(), DrivingSchoolData::kMaxLevels);
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump());
  ASSERT_TRUE(graph.has_value());
  for (const DrivingSchoolLevel& level : school.levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    EXPECT_EQ(school.Find(level.level), &level);
    platform::Vec3 heading = level.busStart.rotation * platform::kForward;
    auto lane = graph->NearestLane(level.busStart.position, &heading);
    EXPECT_LT(lane.distance, 0.5f);
    EXPECT_GT(glm::dot(graph->LaneDirection(lane.lane), heading), 0.99f);
    EXPECT_FALSE(level.checkpoints.empty());
    EXPECT_FALSE(level.title.empty());
    EXPECT_FALSE(level.instruction.empty());
  }
}

struct BrokenCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* entry;
  const char* rule;
};

class BrokenSchool : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSchool, StopsWithTheFileTheEntryAndTheRule) {
  json data = SmallSchool();
  GetParam().breakIt(data);
  try {
    DrivingSchoolData::FromJson(data, "drivingschool.json", CityLayout::Default());
    FAIL() << "no error for " << GetParam().name;
  } catch (const DataError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("data/drivingschool.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().entry), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().rule), std::string::npos) << message;
  }
}

json& Level(json& d) { return d["levels"][0]; }

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenSchool,
    testing::Values(
        BrokenCase{"NoLevels", [](json& d) { d["levels"] = json::array(); }, "levels",
                   "at least one level"},
        BrokenCase{"NumberedFromTwo", [](json& d) { Level(d)["level"] = 2; }, "levels[0] (level 2)",
                   "numbered 1, 2, 3"},
        BrokenCase{"UnknownFlag", [](json& d) { Level(d)["rules"][0]["flags"][0] = "isFlying"; },
                   "levels[0] (level 1) rules[0]", "\"isFlying\" is not a rule flag"},
        BrokenCase{"AlertPanelOffAnAlert",
                   [](json& d) { Level(d)["rules"][0]["flags"][0] = "isAlertPanel"; }, "rules[0]",
                   "isAlertPanel belongs on an \"Alert\" volume"},
        BrokenCase{"UnknownTag", [](json& d) { Level(d)["rules"][0]["tag"] = "Stop"; }, "rules[0]",
                   "tag must be"},
        BrokenCase{"StreetNotANeighbour",
                   [](json& d) {
                     Level(d)["checkpoints"][0]["street"][1] = {3, 3};
                   },
                   "checkpoints[0]", "neighbouring intersections"},
        BrokenCase{"StreetOffTheGrid",
                   [](json& d) {
                     Level(d)["start"]["street"][0] = {9, 0};
                   },
                   "start", "outside the grid"},
        BrokenCase{"StreetThatWouldWrapOntoTheGrid",
                   [](json& d) {
                     Level(d)["start"]["street"][0] = {4294967296ull, 0};
                   },
                   "start", "outside the grid"},
        BrokenCase{"AtBeyondFloatRange", [](json& d) { Level(d)["destination"]["at"] = 1e300; },
                   "destination", "at must be between 0 and 110"},
        BrokenCase{"LevelNumberThatWouldWrap", [](json& d) { Level(d)["level"] = 4294967297ull; },
                   "levels[0]", "levels must be numbered 1, 2, 3"},
        BrokenCase{"AtPastTheStreet", [](json& d) { Level(d)["destination"]["at"] = 140; },
                   "destination", "at must be between 0 and 110"},
        BrokenCase{"NoCheckpoints", [](json& d) { Level(d)["checkpoints"] = json::array(); },
                   "levels[0] (level 1)", "at least one checkpoint"},
        BrokenCase{"UnknownIcon", [](json& d) { Level(d)["icon"] = "rocket"; }, "levels[0]",
                   "\"rocket\" is not an icon"},
        BrokenCase{"EmptyTitle", [](json& d) { Level(d)["title"] = ""; }, "levels[0]",
                   "title must be a text"},
        BrokenCase{"CountdownTooShort", [](json& d) { Level(d)["countdown"] = 5; }, "levels[0]",
                   "countdown must be between 30 and 900"},
        BrokenCase{"FlatVolume",
                   [](json& d) {
                     Level(d)["rules"][0]["size"] = {4, 0, 4};
                   },
                   "rules[0]", "size must be 0.5 to 60"},
        BrokenCase{"UnknownSign", [](json& d) { Level(d)["rules"][0]["sign"] = "moose"; },
                   "rules[0]", "\"moose\" is not a road sign"},
        BrokenCase{"BannedTurnAcrossTheCity",
                   [](json& d) {
                     Level(d)["bannedTurns"] =
                         json::parse(R"([{"from": [1, 0], "at": [1, 1], "to": [3, 3]}])");
                   },
                   "bannedTurns[0]", "neighbours of at"},
        BrokenCase{"TooManyLevels",
                   [](json& d) {
                     json one = Level(d);
                     for (int i = 1; i <= 21; ++i) {
                       one["level"] = i;
                       d["levels"][static_cast<std::size_t>(i - 1)] = one;
                     }
                   },
                   "levels", "at most 20 levels"}),
    [](const testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

}  // namespace
