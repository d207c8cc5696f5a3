/*
 * Checks the geometry that CityLayout works out from the city data, and the errors it gives for
 * bad data. The first tests read the default city and measure lanes, stops, waiting places and
 * walkers relative to their own street, so they hold for a street of any direction. The road graph
 * test then confirms that the JSON handed to the vehicles describes the same lanes. The last test
 * breaks a small valid city one value at a time and looks for the expected words in the DataError.
 */
#include "scenes/city_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/vehicle/road_graph.h"
#include "scenes/data_files.h"

namespace {

using game::scenes::CityLayout;
using game::scenes::DataError;
using game::scenes::RightOf;
using platform::Vec3;

const CityLayout& City() { return CityLayout::Default(); }

// The id is used as an index into the nodes without a check, so it must come from the same layout.
Vec3 NodePos(const CityLayout& city, int id) {
  return city.nodes[static_cast<std::size_t>(id)].position;
}

/// Where `p` lies across the street of `stop`: metres to the right of its
/// from-to line, and how far along the line.
struct Across {
  // Negative on the left of the line, so this also tells the two sides of the street apart.
  float right;
  float along;
};

// Takes the offset from the street's first node and projects it on the street's direction and on
// its right. On a street running along +Z, a point 3 m towards +X and 20 m further on gives right
// 3 and along 20. Swapping from and to would turn the sign of right, so the stop's own order
// matters.
Across Measure(const CityLayout& city, const CityLayout::Stop& stop, const Vec3& p) {
  Vec3 a = NodePos(city, stop.from);
  Vec3 b = NodePos(city, stop.to);
  Vec3 dir = glm::normalize(b - a);
  Vec3 d = p - a;
  return {glm::dot(d, RightOf(dir)), glm::dot(d, dir)};
}

TEST(CityLayoutTest, EveryStreetHasALaneEachWayOnItsRight) {
  const CityLayout& city = City();
  ASSERT_FALSE(city.streets.empty());
  EXPECT_EQ(city.lanes.size(), city.streets.size() * 2);
  for (const auto& lane : city.lanes) {
    Vec3 from = NodePos(city, lane.from);
    Vec3 to = NodePos(city, lane.to);
    Vec3 dir = glm::normalize(to - from);
    // Both ends are measured from their own node, which shows that the lane runs parallel to the
    // centre line and not just that it starts in the right place. With 3.5 m lanes the offset is
    // 1.75 m.
    EXPECT_NEAR(glm::dot(lane.start - from, RightOf(dir)), city.laneWidth * 0.5f, 1e-3f)
        << lane.from << "->" << lane.to;
    EXPECT_NEAR(glm::dot(lane.end - to, RightOf(dir)), city.laneWidth * 0.5f, 1e-3f);
  }
  // Right is right: heading +Z, the right-hand side is +X.
  EXPECT_EQ(RightOf(platform::kForward), platform::kRight);
}

TEST(CityLayoutTest, StopsStandInTheirLaneWithPassengersOnThePavementFacingTheRoad) {
  const CityLayout& city = City();
  ASSERT_GE(city.stops.size(), 2u);
  const float kerb = city.roadWidth * 0.5f;
  for (const auto& stop : city.stops) {
    SCOPED_TRACE(stop.name);
    // Exactly one spacing between the two nodes means that the stop's street is a single block.
    EXPECT_NEAR(glm::length(NodePos(city, stop.to) - NodePos(city, stop.from)), city.spacing,
                1e-3f);
    Across bus = Measure(city, stop, stop.pose.position);
    EXPECT_NEAR(bus.right, city.laneWidth * 0.5f, 1e-3f);
    // The middle three fifths of the block, which keeps the stop away from the junctions at both
    // ends.
    EXPECT_GT(bus.along, city.spacing * 0.2f);
    EXPECT_LT(bus.along, city.spacing * 0.8f);
    Vec3 dir = glm::normalize(NodePos(city, stop.to) - NodePos(city, stop.from));
    // A dot product above 0.999 allows a deviation of under three degrees from the street's
    // direction.
    EXPECT_GT(glm::dot(stop.pose.rotation * platform::kForward, dir), 0.999f);

    ASSERT_EQ(stop.standingPoints.size(), 6u);
    for (const auto& point : stop.standingPoints) {
      Across p = Measure(city, stop, point.position);
      // Waiting passengers keep 0.3 m from both edges of the pavement. With a 10 m road and a 4 m
      // pavement they must stand between 5.3 and 8.7 m from the centre line.
      EXPECT_GT(p.right, kerb + 0.3f);
      EXPECT_LT(p.right, kerb + city.pavementWidth - 0.3f);
      EXPECT_NEAR(point.position.y, city.kerbHeight, 1e-4f);
      // Facing the road: forward points back across the kerb.
      EXPECT_GT(glm::dot(point.rotation * platform::kForward, -RightOf(dir)), 0.99f);
    }
    Across shelter = Measure(city, stop, stop.shelter.position);
    EXPECT_GT(shelter.right, kerb);
    EXPECT_LT(shelter.right, kerb + city.pavementWidth);
  }
}

TEST(CityLayoutTest, WalkersPatrolThePavementClearOfWaitingPassengersSheltersAndTrees) {
  const CityLayout& city = City();
  // One walker per stop, and each names its stop by index, which the loop uses to find the street
  // to measure against.
  ASSERT_EQ(city.walkers.size(), city.stops.size());
  const float kerb = city.roadWidth * 0.5f;
  for (const auto& walker : city.walkers) {
    const auto& stop = city.stops[static_cast<std::size_t>(walker.stop)];
    SCOPED_TRACE(stop.name);
    ASSERT_GE(walker.points.size(), 2u);
    const Vec3 a = walker.points.front();
    const Vec3 b = walker.points.back();
    // Every point of the walked line, sampled.
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
      Vec3 p = a + (b - a) * t;
      Across at = Measure(city, stop, p);
      EXPECT_GT(at.right, kerb + 0.3f);
      EXPECT_LT(at.right, kerb + city.pavementWidth - 0.3f);
      EXPECT_NEAR(p.y, city.kerbHeight, 1e-4f);
      for (const auto& point : stop.standingPoints) {
        EXPECT_GT(glm::length(point.position - p), 0.6f) << "walks into a waiting passenger";
      }
      Vec3 toShelter = p - stop.shelter.position;
      // Height is dropped so that the distance is measured on the ground; a difference in height
      // would otherwise make the shelter seem further away. The trees below are treated the same
      // way.
      toShelter.y = 0.0f;
      EXPECT_GT(glm::length(toShelter), 1.2f) << "walks through the shelter";
      for (const auto& tree : city.trees) {
        Vec3 d = tree.position - p;
        d.y = 0.0f;
        EXPECT_GT(glm::length(d), 0.8f) << "walks into a tree";
      }
    }
  }
}

TEST(CityLayoutTest, RoadGraphJsonIsTheVehiclesGraphOfTheSameLanes) {
  const CityLayout& city = City();
  std::string error;
  auto graph = platform::RoadGraph::FromJson(city.RoadGraphJson().dump(), &error);
  ASSERT_TRUE(graph) << error;
  ASSERT_EQ(graph->lanes().size(), city.lanes.size());
  for (std::size_t i = 0; i < city.lanes.size(); ++i) {
    // Lanes are compared index by index, so the graph must keep the layout's lane order as well as
    // its positions.
    Vec3 start = graph->LaneStart(static_cast<int>(i));
    EXPECT_NEAR(glm::length(start - city.lanes[i].start), 0.0f, 1e-3f);
  }
}

// A valid city with only some of its values given. It has no kerbHeight or buildingSeed, and North
// has no "at", so the parser must manage without these. The grid is 3 by 3, which makes 0 to 2 the
// valid columns and rows.
nlohmann::json SmallCity() {
  return nlohmann::json::parse(R"({
    "columns": 3, "rows": 3, "spacing": 100, "roadWidth": 10, "laneWidth": 3.5,
    "pavementWidth": 4, "speedLimit": 40,
    "stops": [{"name": "North", "from": [0, 0], "to": [1, 0]},
              {"name": "South", "from": [1, 2], "to": [2, 2], "at": 0.4}]
  })");
}

TEST(CityLayoutTest, ABrokenCityNamesTheFileTheEntryAndTheRule) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    // Only a part of the message needs to be given, so some cases leave out the file name.
    const char* expected;
  };
  const Case cases[] = {
      {"missing grid size", [](nlohmann::json& j) { j.erase("columns"); },
       "data/city.json: columns: a number is required"},
      {"stop off the grid",
       [](nlohmann::json& j) {
         j["stops"][1]["to"] = {5, 2};
       },
       "data/city.json: stops[1] \"South\": to is outside the grid"},
      {"stop across two blocks",
       [](nlohmann::json& j) {
         // Both ends are on the grid here, but two columns apart, so only the neighbour rule can
         // refuse it.
         j["stops"][0]["to"] = {2, 0};
       },
       "stops[0] \"North\": from and to must be neighbouring intersections"},
      {"stop too near a junction", [](nlohmann::json& j) { j["stops"][1]["at"] = 0.1; },
       "stops[1] \"South\": at must be a number from 0.25 to 0.75"},
      {"two stops of one name", [](nlohmann::json& j) { j["stops"][1]["name"] = "North"; },
       "stops \"North\": names must be unique"},
      {"no stops", [](nlohmann::json& j) { j["stops"] = nlohmann::json::array(); },
       "stops: at least one bus stop is required"},
      {"kerb too high", [](nlohmann::json& j) { j["kerbHeight"] = 0.9; },
       "kerbHeight: must be a number from 0 to 0.4"},
      {"a coordinate given as text",
       [](nlohmann::json& j) {
         j["stops"][0]["from"] = {"0", 0};
       },
       "stops[0] \"North\": from must be [column, row], two whole numbers"},
      {"a column that would wrap onto the grid",
       [](nlohmann::json& j) {
         // 4294967298 is 2^32 + 2. Cut down to 32 bits it would become column 2, which is valid,
         // so the range has to be checked before the number is narrowed.
         j["stops"][1]["to"] = {4294967298ull, 2};
       },
       "stops[1] \"South\": to is outside the grid"},
      {"a seed given as text", [](nlohmann::json& j) { j["buildingSeed"] = "x"; },
       "buildingSeed: must be a whole number from 0 to 4294967295"},
      {"a negative seed", [](nlohmann::json& j) { j["buildingSeed"] = -1; },
       "buildingSeed: must be a whole number"},
      {"a fractional grid", [](nlohmann::json& j) { j["columns"] = 2.5; },
       "columns: must be a whole number from 2 to 12"},
      {"a grid size that would wrap", [](nlohmann::json& j) { j["rows"] = 4294967299ull; },
       "rows: must be a whole number from 2 to 12"},
      {"a spacing beyond float range", [](nlohmann::json& j) { j["spacing"] = 1e300; },
       "spacing: must be a number from 40 to 400"},
      {"at given as text", [](nlohmann::json& j) { j["stops"][1]["at"] = "middle"; },
       "stops[1] \"South\": at must be a number from 0.25 to 0.75"},
      {"two stops on top of each other",
       [](nlohmann::json& j) {
         // Twin takes South's place and stands on North's street, in North's direction, 60 m along
         // the 100 m block.
         j["stops"][1] = {{"name", "Twin"}, {"from", {0, 0}}, {"to", {1, 0}}, {"at", 0.6}};
       },
       "stops \"Twin\": stands less than 30 m from another stop on the same side"},
      {"not an object",
       [](nlohmann::json& j) {
         j = nlohmann::json::array({1, 2});
       },
       "data/city.json: city: must be an object"},
  };
  // The unbroken city must load; otherwise the cases below could be refused for a reason they
  // don't mean to test.
  ASSERT_NO_THROW(CityLayout::FromJson(SmallCity(), "city.json"));
  // Stops facing each other across a street, or far enough apart on one side, are fine.
  nlohmann::json twoSides = SmallCity();
  // Puts North at 25 m and Further at 75 m of the same 100 m block, 50 m apart and so beyond the
  // 30 m limit. Across names the same two nodes in reverse, which puts it on the other side.
  twoSides["stops"][0]["at"] = 0.25;
  twoSides["stops"].push_back({{"name", "Across"}, {"from", {1, 0}}, {"to", {0, 0}}});
  twoSides["stops"].push_back(
      {{"name", "Further"}, {"from", {0, 0}}, {"to", {1, 0}}, {"at", 0.75}});
  ASSERT_NO_THROW(CityLayout::FromJson(twoSides, "city.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one broken value can't hide or cause the error of the
    // next.
    nlohmann::json data = SmallCity();
    c.breakIt(data);
    try {
      CityLayout::FromJson(data, "city.json");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
