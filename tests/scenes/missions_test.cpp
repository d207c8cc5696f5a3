/*
 * Holds the shipped career to levels a player can finish, and the career reader to the rules
 * behind them. The default missions are checked against the city: a road graph is built from the
 * layout's JSON to judge where the bus starts, and the clock is compared with the length of the
 * route. Broken files go the other way: a parameterised test loads career.json, lets one case
 * damage its copy, and expects FromJson to throw a DataError. Stops and buildings are taken from
 * the default city, so changes to that layout can move these results too.
 */
#include "scenes/missions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "career/level_controller.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/data_files.h"

namespace {

using game::scenes::CareerData;
using game::scenes::CityLayout;
using game::scenes::DataError;
using nlohmann::json;

TEST(Missions, TheShippedCareerHasTenPlayableLevels) {
  const CareerData& career = CareerData::Default();
  ASSERT_EQ(career.missions.size(), 10u);
  EXPECT_FALSE(career.loadingMessages.empty());
  const CityLayout& city = CityLayout::Default();
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump());
  ASSERT_TRUE(graph.has_value());
  for (int level = 0; level < CareerData::kLevels; ++level) {
    SCOPED_TRACE("levelNo " + std::to_string(level));
    const auto* mission = career.Find(level);
    ASSERT_NE(mission, nullptr);
    EXPECT_GE(mission->castSize, 3);
    EXPECT_LE(mission->castSize, 6);
    // IsPickFirst tells which list opens the shift, and only that list is required to hold a stop
    // here.
    const bool pickFirst = game::LevelController::IsPickFirst(level);
    EXPECT_FALSE((pickFirst ? mission->picks : mission->drops).empty());
    // The bus starts on the right-hand lane of a street, facing along it.
    platform::Vec3 heading = mission->busPose.rotation * platform::kForward;
    // A negative lane index ends the whole test before LaneDirection is asked about it, so later
    // levels are not looked at once one start has no lane.
    auto lane = graph->NearestLane(mission->busPose.position, &heading);
    ASSERT_GE(lane.lane, 0);
    EXPECT_LT(lane.distance, 0.5f);
    // Between unit vectors 0.99 allows an angle of about 8 degrees. A bus facing against the
    // traffic would give about -1.
    EXPECT_GT(glm::dot(graph->LaneDirection(lane.lane), heading), 0.99f);
    // A careful driver at 20 km/h, 25 s a stop and the opening still has time to spare.
    int stops = static_cast<int>(mission->picks.size() + mission->drops.size());
    // 20 km/h divided by 3.6 is about 5.56 m/s, so a 1000 m route takes 180 s. Three stops add 75
    // s, which makes 255 s on top of the opening.
    float careful = CareerData::kOpeningSeconds + mission->routeLength / (20.0f / 3.6f) +
                    25.0f * static_cast<float>(stops);
    // An opening cut-scene plays on the clock, so its level has those seconds on top.
    if (!mission->openingScene.empty()) careful += CareerData::kOpeningSceneSeconds;
    // The clock must exceed the careful time by more than a fifth: 300 s of careful driving needs
    // over 360 s. The upper bound keeps a level under a quarter of an hour.
    EXPECT_GT(mission->levelTime, careful * 1.2f);
    EXPECT_LT(mission->levelTime, 900.0f);
  }
  EXPECT_FALSE(career.Find(0)->openingScene.empty()) << "the first shift opens with its cut-scene";
}

TEST(Missions, RoadDistanceFollowsTheStreetsNotTheCrowFlies) {
  const CityLayout& city = CityLayout::Default();
  const auto* harbour = city.FindStop("Harbour Road");
  const auto* canal = city.FindStop("Canal Bridge");
  // Both pointers are followed below, so a stop that is no longer found ends the test here instead
  // of in a null dereference.
  ASSERT_TRUE(harbour && canal);
  float road = game::scenes::RoadDistance(city, harbour->pose, canal->pose);
  float straight = glm::length(canal->pose.position - harbour->pose.position);
  // The two bounds work together: the lower one rules out a straight-line answer, the upper one a
  // detour. With a spacing of 100 m the limit is 130 m, which one more full street would pass.
  EXPECT_GT(road, straight);
  // One left turn at the corner between them: about half of each street.
  EXPECT_LT(road, city.spacing * 1.3f);
}

TEST(Missions, ABusStartOnTheRoadIsTaken) {
  json data = game::scenes::LoadDataFile("career.json");
  const auto* stop = CityLayout::Default().FindStop("Harbour Road");
  ASSERT_NE(stop, nullptr);
  // Assigning the whole object drops the keys the shipped busStart had, so the reader sees a start
  // given by position and heading alone. The nested pairs become a JSON object, and the three
  // numbers an array.
  data["missions"][0]["busStart"] = {
      {"position", {stop->pose.position.x, 0, stop->pose.position.z}}, {"heading", 90}};
  EXPECT_NO_THROW(CareerData::FromJson(data, "career.json", CityLayout::Default()));
}

TEST(Missions, PickFirstAndDropFirstServeTheirStopsInOrder) {
  game::scenes::MissionRecord m;
  m.picks = {"A", "B"};
  m.drops = {"C"};
  // Only levelNo changes between the two checks: 3 puts the pickups ahead of the drop, 9 puts the
  // drop first. Within the pickups, A stays ahead of B both times.
  m.levelNo = 3;
  EXPECT_EQ(m.StopsInOrder(), (std::vector<std::string>{"A", "B", "C"}));
  m.levelNo = 9;
  EXPECT_EQ(m.StopsInOrder(), (std::vector<std::string>{"C", "A", "B"}));
}

// One way to damage the career file. breakIt edits the parsed JSON before the reader sees it;
// entry and rule are fragments searched for in the message, so they may leave out the rest of its
// wording. name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct BrokenMissionCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* entry;
  const char* rule;
};

class BrokenCareer : public testing::TestWithParam<BrokenMissionCase> {};

TEST_P(BrokenCareer, StopsWithTheFileTheEntryAndTheRule) {
  // Each case edits its own local value, so the damage done by one does not reach the next.
  json data = game::scenes::LoadDataFile("career.json");
  GetParam().breakIt(data);
  try {
    // Returning normally is the failure. An exception of a type other than DataError is not caught
    // here, and googletest reports it as a failed test.
    CareerData::FromJson(data, "career.json", CityLayout::Default());
    FAIL() << "no error for " << GetParam().name;
  } catch (const DataError& e) {
    std::string message = e.what();
    // The reader is handed the bare name career.json, yet its message has to show the data/ folder
    // as well.
    EXPECT_NE(message.find("data/career.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().entry), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().rule), std::string::npos) << message;
  }
}

// The number in brackets is a position in the list, while levelNo is read from the entry, so the
// duplicate case reports missions[3] (levelNo 2). Erasing position 7 shifts the later entries but
// not their levelNo, so 7 is the number found missing. 4294967299 is 2^32 + 3: cut to 32 bits it
// would become 3 and pass for a valid level, so the range must be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenCareer,
    testing::Values(
        BrokenMissionCase{"UnknownStop", [](json& d) { d["missions"][2]["drops"][0] = "Nowhere"; },
                          "missions[2] (levelNo 2)", "\"Nowhere\" is not a stop of the city"},
        BrokenMissionCase{"UnknownStartStop",
                          [](json& d) { d["missions"][0]["busStart"]["stop"] = "Moon"; },
                          "missions[0] (levelNo 0)", "\"Moon\" is not a stop of the city"},
        BrokenMissionCase{"MissingInstruction",
                          [](json& d) { d["missions"][4].erase("instruction"); },
                          "missions[4] (levelNo 4)", "instruction must be a text"},
        BrokenMissionCase{"EmptyInstruction", [](json& d) { d["missions"][4]["instruction"] = ""; },
                          "missions[4] (levelNo 4)", "not empty"},
        BrokenMissionCase{"EmptyOpeningScene",
                          [](json& d) { d["missions"][4]["openingScene"] = ""; },
                          "missions[4] (levelNo 4)", "openingScene, when given, must be a text"},
        BrokenMissionCase{"OpeningSceneNotText",
                          [](json& d) { d["missions"][4]["openingScene"] = 3; },
                          "missions[4] (levelNo 4)", "openingScene, when given, must be a text"},
        BrokenMissionCase{"MissingLevelNo", [](json& d) { d["missions"][5].erase("levelNo"); },
                          "missions[5]", "levelNo is required"},
        BrokenMissionCase{"LevelNoOutOfRange", [](json& d) { d["missions"][9]["levelNo"] = 10; },
                          "missions[9]", "levelNo must be a whole number from 0 to 9"},
        BrokenMissionCase{"DuplicateLevelNo", [](json& d) { d["missions"][3]["levelNo"] = 2; },
                          "missions[3] (levelNo 2)", "levelNo is used twice"},
        BrokenMissionCase{"MissingLevel", [](json& d) { d["missions"].erase(7); }, "missions",
                          "levelNo 7 has no mission"},
        BrokenMissionCase{"CastTooSmall", [](json& d) { d["missions"][0]["cast"] = 2; },
                          "missions[0] (levelNo 0)",
                          "cast (passengers) must be a whole number from 3 to 6"},
        BrokenMissionCase{"DropFirstWithoutRide",
                          [](json& d) { d["missions"][1]["dropAtMultipleStops"] = false; },
                          "missions[1] (levelNo 1)", "dropAtMultipleStops must be true"},
        BrokenMissionCase{"PickFirstWithoutPickup",
                          [](json& d) { d["missions"][0]["picks"] = json::array(); },
                          "missions[0] (levelNo 0)", "needs at least one pickup stop"},
        BrokenMissionCase{
            "StartTooFarBack", [](json& d) { d["missions"][0]["busStart"]["back"] = 90; },
            "missions[0] (levelNo 0)", "busStart.back (metres) must be a number from 15 to 45"},
        BrokenMissionCase{"LevelNoThatWouldWrap",
                          [](json& d) { d["missions"][3]["levelNo"] = 4294967299ull; },
                          "missions[3]", "levelNo must be a whole number from 0 to 9"},
        BrokenMissionCase{"FractionalLevelNo", [](json& d) { d["missions"][3]["levelNo"] = 3.5; },
                          "missions[3]", "levelNo must be a whole number"},
        BrokenMissionCase{"FractionalCast", [](json& d) { d["missions"][0]["cast"] = 3.5; },
                          "missions[0] (levelNo 0)", "cast (passengers) must be a whole number"},
        BrokenMissionCase{
            "HeadingOutOfRange",
            [](json& d) {
              // 1e30 is finite and fits a float, so a check for type or overflow alone would let
              // it through; only a limit on the size of the heading refuses it.
              d["missions"][0]["busStart"] = {{"position", {0, 0, 0}}, {"heading", 1e30}};
            },
            "missions[0] (levelNo 0)", "busStart.heading (degrees) must be a number"},
        BrokenMissionCase{
            "PositionBeyondFloatRange",
            [](json& d) {
              // 1e300 is a valid double but far above the largest float, about 3.4e38, so it must
              // be refused before it is narrowed.
              d["missions"][0]["busStart"] = {{"position", {1e300, 0, 0}}, {"heading", 0}};
            },
            "missions[0] (levelNo 0)", "busStart.position x must be a number"},
        BrokenMissionCase{"StartInsideABuilding",
                          [](json& d) {
                            // The point comes from the layout itself, so it stays inside a
                            // building when the city changes. The list must not be empty for
                            // front() to be valid.
                            const auto& b = CityLayout::Default().buildings.front();
                            d["missions"][0]["busStart"] = {
                                {"position", {b.center.x, 0, b.center.z}}, {"heading", 0}};
                          },
                          "missions[0] (levelNo 0)", "busStart.position is inside a building"},
        BrokenMissionCase{"NoMissions", [](json& d) { d.erase("missions"); }, "missions",
                          "a list of missions is required"}),
    [](const testing::TestParamInfo<BrokenMissionCase>& param) { return param.param.name; });

}  // namespace
