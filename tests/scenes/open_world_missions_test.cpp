/*
 * Checks that the shipped open world missions lie on real lanes and carry the bus and weather
 * their ids call for, and that the reader refuses files that break those rules. Placement and
 * route checks share one graph recipe: city streets first, outer roads added to them. The refusal
 * cases each edit a loaded copy of openworld.json and compare the complete error text, so
 * rewording a message in the reader means changing it here as well.
 */
#include "scenes/open_world_missions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vehicle/road_graph.h"
#include "scenes/data_files.h"

namespace {

using game::MissionData;
using game::scenes::DataError;
using game::scenes::OpenWorldData;
using game::scenes::OpenWorldLayout;
using nlohmann::json;

/// The whole world's road graph: the city's streets and the outer roads.
platform::RoadGraph WorldGraph() {
  const OpenWorldLayout& world = OpenWorldLayout::Default();
  auto graph = platform::RoadGraph::FromJson(world.city->RoadGraphJson().dump());
  // The outer roads are added to the graph that already holds the city, so one route search can
  // cross from one to the other.
  world.AddOuterRoads(*graph);
  return *graph;
}

/// Within half a metre of a lane's centre line, facing along it.
void ExpectOnALane(const platform::RoadGraph& graph, const game::scenes::Pose& pose,
                   const std::string& what) {
  // Turning the forward vector by the pose's rotation gives the direction of travel, which is then
  // compared with the lane's own direction.
  platform::Vec3 heading = pose.rotation * platform::kForward;
  auto lane = graph.NearestLane(pose.position, &heading);
  // A fatal assertion in a helper leaves only the helper: the lines below are skipped for this
  // pose, but the calling test goes on to the next one.
  ASSERT_GE(lane.lane, 0) << what;
  EXPECT_LT(lane.distance, 0.5f) << what;
  // 0.99 is the cosine of about 8 degrees, so a pose turned further than that off the lane fails,
  // as does one facing the oncoming way.
  EXPECT_GT(glm::dot(graph.LaneDirection(lane.lane), heading), 0.99f) << what;
}

TEST(OpenWorldMissions, TheShippedMissionsAreOnTheRoadsWithTheBusAndWeatherTheyPromise) {
  const OpenWorldData& data = OpenWorldData::Default();
  ASSERT_GE(data.missions.size(), 10u);
  EXPECT_FALSE(data.spawns.empty());
  const platform::RoadGraph graph = WorldGraph();
  for (const auto& m : data.missions) {
    SCOPED_TRACE("mission " + std::to_string(m.id));
    ExpectOnALane(graph, m.offer, "offer");
    ExpectOnALane(graph, m.finish, "finish");
    for (const auto& checkpoint : m.checkpoints) ExpectOnALane(graph, checkpoint, "checkpoint");
    // An equality, so it works both ways: missions 1, 5 and 8 must use the mission bus and no
    // other mission may.
    EXPECT_EQ(m.missionBus, m.id == 1 || m.id == 5 || m.id == 8);
    // A spawn place without a mission bus is as wrong as a mission bus without a spawn place.
    EXPECT_EQ(m.busSpawn.has_value(), m.missionBus);
    const bool nightOrRain = m.id == 5 || m.id == 6 || m.id == 9;
    EXPECT_EQ(m.weather != MissionData::Weather::Unchanged, nightOrRain);
    // The text says what the start brings.
    if (m.weather == MissionData::Weather::NightRain || m.weather == MissionData::Weather::Night) {
      // Leaving off the first letter lets both "Night" and "night" match, wherever the word stands
      // in the sentence.
      EXPECT_NE(m.description.find("ight"), std::string::npos);
    }
    if (m.weather == MissionData::Weather::Rain || m.weather == MissionData::Weather::NightRain) {
      // NightRain passes through this check and the one above, so its description has to mention
      // both the dark and the rain.
      EXPECT_NE(m.description.find("ain"), std::string::npos);
    }
  }
  // Index 4 is mission 5, since ids start at 1 and run in order. The loop only asks that its
  // weather changes; this pins down which weather it is.
  EXPECT_EQ(data.missions[4].weather, MissionData::Weather::NightRain);
  // Some missions lead through checkpoints, some end in a parking bay.
  EXPECT_TRUE(std::any_of(data.missions.begin(), data.missions.end(),
                          [](const auto& m) { return !m.checkpoints.empty(); }));
  EXPECT_TRUE(std::any_of(data.missions.begin(), data.missions.end(),
                          [](const auto& m) { return m.parking.has_value(); }));
}

TEST(OpenWorldMissions, TheOuterRoadsJoinTheCityAtItsFourExits) {
  const OpenWorldLayout& world = OpenWorldLayout::Default();
  const platform::RoadGraph graph = WorldGraph();
  // From the middle of town to the depot yard and to the end of the country road.
  auto from = graph.NearestLane(world.Find("C11")->position);
  for (const char* far : {"DepotSouth", "Country4", "RingSE"}) {
    auto to = graph.NearestLane(world.Find(far)->position);
    // An empty route means the lanes are not connected. The search runs from town outwards only,
    // so the way back is not covered.
    EXPECT_FALSE(graph.FindRoute(from.lane, to.lane).empty()) << far;
  }
  // With a city half extent of 200 m the world would have to reach beyond 400 m from its middle.
  EXPECT_GT(world.halfExtent(), world.city->halfExtent() * 2.0f);
}

// One way to damage the open world file. message is the whole expected text, not a fragment. what
// contains spaces, which test names cannot, so it is used only in the failure output and the
// instances keep their default numbering.
struct BrokenOpenWorldMissionCase {
  const char* what;
  std::function<void(json&)> breakIt;
  const char* message;
};

class BrokenOpenWorldTest : public ::testing::TestWithParam<BrokenOpenWorldMissionCase> {};

TEST_P(BrokenOpenWorldTest, ABrokenFileNamesTheEntryAndTheRule) {
  json data = game::scenes::LoadDataFile("openworld.json");
  GetParam().breakIt(data);
  try {
    OpenWorldData::FromJson(data, "openworld.json", OpenWorldLayout::Default());
    // Reached when the reader accepts the damaged file; what then tells which numbered case it
    // was.
    FAIL() << "accepted: " << GetParam().what;
  } catch (const DataError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Positions count from 0 and ids from 1, so missions[3] is reported with id 4. The id shown is the
// one in the damaged file: writing 4 at position 2 gives missions[2] (id 4). The weather cases
// cover three separate rules: mission 3 may not change it, mission 9 must, and mission 5 needs
// nightRain, so even "night" is refused there.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenOpenWorldTest,
    ::testing::Values(
        BrokenOpenWorldMissionCase{
            "too few", [](json& d) { d["missions"].erase(9); },
            "data/openworld.json: missions: at least 10 missions are required"},
        BrokenOpenWorldMissionCase{
            "out of order", [](json& d) { d["missions"][2]["id"] = 4; },
            "data/openworld.json: missions[2] (id 4): ids must run 1, 2, 3... in order"},
        BrokenOpenWorldMissionCase{
            "no description", [](json& d) { d["missions"][1]["description"] = ""; },
            "data/openworld.json: missions[1] (id 2): description must be a non-empty text"},
        BrokenOpenWorldMissionCase{
            "unknown junction", [](json& d) { d["missions"][1]["offer"]["road"][1] = "Nowhere"; },
            "data/openworld.json: missions[1] (id 2): offer's road \"Nowhere\" is not a "
            "junction"},
        BrokenOpenWorldMissionCase{
            "no road",
            [](json& d) {
              // Two plain strings make a JSON array here, not an object. Both names have to be
              // existing junctions, or the unknown junction error would be expected instead.
              d["missions"][1]["finish"]["road"] = {"C00", "C33"};
            },
            "data/openworld.json: missions[1] (id 2): finish: no road joins C00 and C33"},
        BrokenOpenWorldMissionCase{
            "past the road's end", [](json& d) { d["missions"][3]["offer"]["at"] = 500; },
            "data/openworld.json: missions[3] (id 4): offer's at must be a number from 0 "
            "to 110"},
        BrokenOpenWorldMissionCase{
            "finish at a junction", [](json& d) { d["missions"][3]["finish"]["at"] = 10; },
            "data/openworld.json: missions[3] (id 4): finish must be at least 30 m along "
            "its road"},
        BrokenOpenWorldMissionCase{
            "mission 1 in its own bus", [](json& d) { d["missions"][0]["bus"] = "own"; },
            "data/openworld.json: missions[0] (id 1): mission 1 is driven in the mission "
            "bus: bus must be \"mission\""},
        BrokenOpenWorldMissionCase{
            "mission bus never put away",
            [](json& d) {
              d["missions"][1]["bus"] = "mission";
              // A spawn place is supplied as well, so the missing busSpawn rule is met and the
              // mission's id is what gets refused.
              d["missions"][1]["busSpawn"] = d["missions"][1]["offer"];
            },
            "data/openworld.json: missions[1] (id 2): only missions 1, 5 and 8 can be "
            "driven in the mission bus"},
        BrokenOpenWorldMissionCase{
            "mission bus without a place", [](json& d) { d["missions"][7].erase("busSpawn"); },
            "data/openworld.json: missions[7] (id 8): a mission bus needs busSpawn"},
        BrokenOpenWorldMissionCase{
            "rain that never stops", [](json& d) { d["missions"][2]["weather"] = "rain"; },
            "data/openworld.json: missions[2] (id 3): only missions 5, 6 and 9 change the "
            "weather (their finish changes it back)"},
        BrokenOpenWorldMissionCase{
            "mission 5 in the dry", [](json& d) { d["missions"][4]["weather"] = "night"; },
            "data/openworld.json: missions[4] (id 5): mission 5 is driven at night in the "
            "rain: weather must be \"nightRain\""},
        BrokenOpenWorldMissionCase{
            "mission 9 in the day", [](json& d) { d["missions"][8].erase("weather"); },
            "data/openworld.json: missions[8] (id 9): missions 5, 6 and 9 end in day and "
            "dry weather, so they start at night or in the rain"},
        BrokenOpenWorldMissionCase{
            "too many gates",
            [](json& d) {
              // Nine additions pass the limit of 8 however many checkpoints the mission had
              // before. Each is a copy of the mission's own offer, a place the reader already
              // accepts, so the count is what is wrong.
              for (int i = 0; i < 9; ++i) {
                d["missions"][1]["checkpoints"].push_back(d["missions"][1]["offer"]);
              }
            },
            "data/openworld.json: missions[1] (id 2): checkpoints must be a list of 1 to "
            "8 places"},
        BrokenOpenWorldMissionCase{
            "no start", [](json& d) { d["spawns"] = json::array(); },
            "data/openworld.json: spawns: at least one start place is required"}));

}  // namespace
