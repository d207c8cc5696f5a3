/*
 * Builds the city scene and compares it with the CityLayout it was made from: object counts and
 * names under "City/", ground heights found by ray casts, routes between stops, moving walkers and
 * traffic, and the night lights. Each test sets up a scene of its own and looks objects up by
 * path, so the paths themselves are part of what is checked. The road graph is one global that the
 * build fills, so the fixture empties it around each test. Tests about motion step the engine
 * after the build.
 */
#include "scenes/city_environment.h"

#include <gtest/gtest.h>

#include <string>

#include "career/passengers.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/light.h"
#include "platform/present/mesh.h"
#include "platform/present/render_settings.h"
#include "platform/present/text_mesh.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/city_dressing.h"
#include "scenes/city_layout.h"
#include "support/engine_fixture.h"
#include "world/tree_fall.h"

namespace {

using game::scenes::CityLayout;
using platform::GameObject;
using platform::Vec3;

class CityEnvironmentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    // Emptied before the test body runs, so a graph found filled later can only have come from the
    // city this test built.
    platform::RoadGraph::current.Clear();
  }
  void TearDown() override {
    platform::RoadGraph::current.Clear();
    EngineTest::TearDown();
  }

  static const CityLayout& City() { return CityLayout::Default(); }

  // A missing path gives -1 rather than 0, so a parent that was never built can't pass for one
  // that is there but empty.
  static int Children(const std::string& path) {
    GameObject* go = platform::FindObject(path, true);
    return go ? go->transform().childCount() : -1;
  }

  /// The height of the first solid surface under `p` (from 5 m above it).
  static float GroundUnder(const Vec3& p) {
    platform::RaycastHit hit;
    // The ray starts 5 m above the point and is 20 m long, so it still finds ground up to 15 m
    // below it.
    if (!platform::Physics::Raycast(p + Vec3{0.0f, 5.0f, 0.0f}, platform::kDown, 20.0f,
                                    platform::LayerMask::kDefaultRaycastLayers, &hit)) {
      // No ground at all gives a height far from any expected one, so the caller's EXPECT_NEAR
      // fails instead of passing by accident on 0, the height of the road.
      return -100.0f;
    }
    return hit.point.y;
  }
};

TEST_F(CityEnvironmentTest, BuildsTheLayoutsStreetsStopsAndBuildings) {
  game::scenes::BuildCityEnvironment();
  const CityLayout& city = City();
  EXPECT_EQ(Children("City/Streets"), static_cast<int>(city.streets.size()));
  EXPECT_EQ(Children("City/Intersections"), static_cast<int>(city.nodes.size()));
  EXPECT_EQ(Children("City/Stops"), static_cast<int>(city.stops.size()));
  // Every tree of the layout but those on a wash's driveway stands, and falls when hit.
  int trees = 0;
  for (const auto& tree : city.trees) {
    bool clear = true;
    // One bay that claims the spot is enough to leave the tree out, so each tree is held against
    // every bay.
    for (const auto& bay : game::scenes::WashBays(city)) {
      if (game::scenes::KeptClearForWash(bay, tree.position)) clear = false;
    }
    trees += clear ? 1 : 0;
  }
  // At least one tree must have been left out. Without this check, a layout whose trees all miss
  // the driveways would pass the count below without testing the rule.
  EXPECT_LT(trees, static_cast<int>(city.trees.size()));
  EXPECT_EQ(Children("City/Trees"), trees);
  for (platform::Transform* t : platform::FindObject("City/Trees")->transform().children()) {
    auto* body = t->gameObject().GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_NE(t->gameObject().GetComponent<game::TreeFall>(), nullptr);
  }
  // The lamps are checked against a plain lower bound, not a count taken from the layout.
  EXPECT_GT(Children("City/Lamps"), 20);

  ASSERT_EQ(Children("City/Buildings"), static_cast<int>(city.buildings.size()));
  for (platform::Transform* b : platform::FindObject("City/Buildings")->transform().children()) {
    EXPECT_EQ(b->gameObject().layer, platform::Layers::Building) << b->gameObject().name;
    EXPECT_NE(b->gameObject().GetComponent<platform::BoxCollider>(), nullptr);
  }

  for (const auto& stop : city.stops) {
    SCOPED_TRACE(stop.name);
    const std::string root = "City/Stops/" + stop.name;
    GameObject* go = platform::FindObject(root);
    ASSERT_NE(go, nullptr);
    // Path lookup goes by the stop's name, so the position is compared too: it shows that the name
    // hangs on the right stop.
    EXPECT_NEAR(glm::length(go->transform().position() - stop.pose.position), 0.0f, 1e-3f);
    EXPECT_EQ(Children(root + "/StandingPoints"), 6);
    for (const char* label : {"/Sign/Plate/Text", "/Shelter/NameBoard/Text"}) {
      GameObject* text = platform::FindObject(root + label);
      ASSERT_NE(text, nullptr) << label;
      EXPECT_EQ(text->GetComponent<platform::TextMesh>()->text, stop.name);
    }
  }
  ASSERT_NE(platform::FindObject("City/Sun"), nullptr);
  EXPECT_EQ(platform::RenderSettings::sun.get(),
            platform::FindObject("City/Sun")->GetComponent<platform::Light>());
  EXPECT_NE(platform::RenderSettings::skybox, nullptr);
}

TEST_F(CityEnvironmentTest, TheRoadGraphRoutesFromOneStopToAnother) {
  game::scenes::BuildCityEnvironment();
  const platform::RoadGraph& graph = platform::RoadGraph::current;
  ASSERT_FALSE(graph.empty());
  const auto& from = City().stops.front();
  const auto& to = City().stops.back();
  // The two lanes of a street run side by side in opposite directions, so the direction the stop
  // faces is passed along with its position.
  Vec3 heading = from.pose.rotation * platform::kForward;
  Vec3 arrive = to.pose.rotation * platform::kForward;
  auto start = graph.NearestLane(from.pose.position, &heading);
  auto end = graph.NearestLane(to.pose.position, &arrive);
  EXPECT_LT(start.distance, 0.05f);  // each stop stands on its lane
  EXPECT_LT(end.distance, 0.05f);
  std::vector<int> route = graph.FindRoute(start.lane, end.lane);
  ASSERT_FALSE(route.empty());
  // The route includes both end lanes, so a caller gets the lane it starts on as the first entry
  // and the goal's lane as the last.
  EXPECT_EQ(route.front(), start.lane);
  EXPECT_EQ(route.back(), end.lane);
  std::vector<Vec3> path = graph.PlanPath(from.pose.position, heading, to.pose.position, &arrive);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LT(glm::length(path.back() - to.pose.position), 0.5f);
}

TEST_F(CityEnvironmentTest, RoadsPavementsAndStopsStandOnSolidGround) {
  game::scenes::BuildCityEnvironment();
  // No step has run since the build, so the new transforms are handed to physics before the first
  // ray is cast.
  platform::Physics::SyncTransforms();
  const CityLayout& city = City();
  for (const auto& stop : city.stops) {
    SCOPED_TRACE(stop.name);
    EXPECT_NEAR(GroundUnder(stop.pose.position), 0.0f, 1e-3f);  // the road
    for (const auto& point : stop.standingPoints) {
      EXPECT_NEAR(GroundUnder(point.position), city.kerbHeight, 1e-3f);  // the pavement
    }
  }
  // Pavement corners at the junctions are solid too.
  const Vec3 corner = city.nodes[5].position +
                      Vec3{1.0f, 0.0f, 1.0f} * (city.roadWidth * 0.5f + city.pavementWidth * 0.5f);
  EXPECT_NEAR(GroundUnder(corner), city.kerbHeight, 1e-3f);
}

TEST_F(CityEnvironmentTest, WalkersPatrolTheirLoopsOnThePavement) {
  game::scenes::BuildCityEnvironment();
  const CityLayout& city = City();
  // Each walker of the layout accounts for two children here, so this count is doubled while the
  // other parents hold one child per entry.
  ASSERT_EQ(Children("City/Walkers"), static_cast<int>(city.walkers.size()) * 2);
  GameObject* first = platform::FindObject("City/Walkers/W0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag, "Passenger");
  auto* walker = first->GetComponent<game::Passengers>();
  ASSERT_NE(walker, nullptr);
  ASSERT_EQ(walker->targetWaypoints.size(), city.walkers[0].points.size());
  EXPECT_GE(walker->ragdolParts.size(), 6u);

  const Vec3 before = first->transform().position();
  StepFor(2.0);
  const Vec3 after = first->transform().position();
  // This is the straight-line distance between the two positions, so passing needs an average of
  // more than 1 m/s over the two seconds. The height check after it shows that the walker stayed
  // level with the pavement meanwhile.
  EXPECT_GT(glm::length(after - before), 2.0f);
  EXPECT_NEAR(after.y, city.kerbHeight, 1e-3f);
  EXPECT_FALSE(walker->idle);
}

TEST_F(CityEnvironmentTest, TrafficCarsComeDressedWhenTheTrafficStarts) {
  game::scenes::CityOptions options;
  options.trafficCars = 6;
  // Only the traffic matters here, so the walkers are left out of the build.
  options.walkers = false;
  game::scenes::BuildCityEnvironment(City(), options);
  auto* traffic = platform::FindObject("City/Traffic")->GetComponent<platform::TrafficSystem>();
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->carCount, 6);
  traffic->StartTraffic();
  // The wait is taken from the system's own spawn time plus a second's margin, so it follows along
  // if that time is changed. All six cars must exist by then.
  StepFor(traffic->spawnDuration + 1.0);
  std::vector<platform::TrafficCar*> cars = traffic->cars();
  ASSERT_EQ(cars.size(), 6u);
  for (platform::TrafficCar* car : cars) {
    platform::Transform* body = car->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* filter = body->gameObject().GetComponent<platform::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // A filter with an empty mesh would draw nothing, so the triangles are counted as well.
    EXPECT_GT(filter->mesh->triangleCount(), 0u);
  }
}

TEST_F(CityEnvironmentTest, LampsAndWindowsLightUpAtNightOnly) {
  game::scenes::BuildCityEnvironment();
  std::vector<platform::Light*> lamps;
  for (platform::Light* light : platform::FindObjectsOfType<platform::Light>(true)) {
    // The sun is a Light too and has to be left out by address, since the checks below expect
    // every light in the list to be dark by day.
    if (&light->gameObject() != platform::FindObject("City/Sun")) lamps.push_back(light);
  }
  ASSERT_FALSE(lamps.empty());
  // Nothing has switched the lights yet: a freshly built city starts with them off.
  for (platform::Light* lamp : lamps) EXPECT_FALSE(lamp->isLit());
  game::scenes::SetCityLightsOn(true);
  for (platform::Light* lamp : lamps) EXPECT_TRUE(lamp->isLit());
  game::scenes::SetCityLightsOn(false);
  for (platform::Light* lamp : lamps) EXPECT_FALSE(lamp->isLit());
}

TEST_F(CityEnvironmentTest, LoadsOnTopOfAModeSceneByName) {
  // The scene is loaded by name below, so the name has to be registered first.
  game::scenes::RegisterCityEnvironment();
  // Stands in for the scene already running. It must still be there after the additive load.
  Create("ModeScene");
  platform::SceneManager::LoadScene("CityEnvironment", platform::LoadSceneMode::Additive);
  Step();
  EXPECT_NE(platform::FindObject("ModeScene"), nullptr);
  EXPECT_NE(platform::FindObject("City/Stops/" + City().stops.front().name), nullptr);
  EXPECT_FALSE(platform::RoadGraph::current.empty());
}

}  // namespace
