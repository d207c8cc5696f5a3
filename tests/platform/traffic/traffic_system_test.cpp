#include "platform/traffic/traffic_system.h"

#include <gmock/gmock.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;

/// A car's footprint on the road: a rectangle.
struct Footprint {
  std::array<Vec3, 4> corners;
  Vec3 right;
  Vec3 forward;
};

Footprint FootprintOf(const Transform& t, Vec3 size) {
  Footprint f;
  Vec3 p = t.position();
  f.right = t.right();
  f.forward = t.forward();
  Vec3 r = f.right * (size.x * 0.5f);
  Vec3 fw = f.forward * (size.z * 0.5f);
  f.corners = {p + r + fw, p + r - fw, p - r + fw, p - r - fw};
  return f;
}

/// Separating axes on the road plane: true when the rectangles overlap.
bool Overlap(const Footprint& a, const Footprint& b) {
  for (Vec3 axis : {a.right, a.forward, b.right, b.forward}) {
    axis.y = 0.0f;
    float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
    for (const Vec3& p : a.corners) {
      amin = std::min(amin, glm::dot(p, axis));
      amax = std::max(amax, glm::dot(p, axis));
    }
    for (const Vec3& p : b.corners) {
      bmin = std::min(bmin, glm::dot(p, axis));
      bmax = std::max(bmax, glm::dot(p, axis));
    }
    if (amax < bmin || bmax < amin) return false;
  }
  return true;
}

class TrafficTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    GameObject* ground = Create("Ground");
    ground->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>()->size = Vec3(2000.0f, 1.0f, 2000.0f);
  }
  void TearDown() override {
    RoadGraph::current.Clear();
    EngineTest::TearDown();
  }
  TrafficSystem* MakeTraffic(int cars) {
    auto* traffic = Create("Traffic")->AddComponent<TrafficSystem>();
    traffic->carCount = cars;
    return traffic;
  }
};

TEST_F(TrafficTest, FortyCarsDriveTwoMinutesWithoutTouchingEachOther) {
  RoadGraph::current = RoadGraph::Grid(4, 4, 80.0f);
  TrafficSystem* traffic = MakeTraffic(40);
  traffic->StartTraffic();
  StepFor(1.0);
  EXPECT_GT(traffic->cars().size(), 5u);
  EXPECT_LT(traffic->cars().size(), 40u);  // they come in over a few seconds
  StepFor(4.0);
  auto cars = traffic->cars();
  ASSERT_EQ(cars.size(), 40u);
  for (TrafficCar* car : cars) {
    EXPECT_EQ(car->gameObject().tag, "TrafficCar");
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_NE(car->transform().Find("Body"), nullptr);
  }

  std::vector<Vec3> start;
  for (TrafficCar* car : cars) start.push_back(car->transform().position());
  std::vector<float> travelled(cars.size(), 0.0f);
  std::vector<Vec3> last = start;
  int overlaps = 0;
  std::vector<Footprint> prints(cars.size());
  for (int step = 0; step < 6000; ++step) {  // 120 s
    Step();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      prints[i] = FootprintOf(cars[i]->transform(), traffic->carSize);
      Vec3 p = cars[i]->transform().position();
      travelled[i] += glm::distance(p, last[i]);
      last[i] = p;
    }
    for (std::size_t i = 0; i < cars.size(); ++i) {
      for (std::size_t j = i + 1; j < cars.size(); ++j) overlaps += Overlap(prints[i], prints[j]);
    }
  }
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(traffic->respawns(), 0);  // nobody got stuck
  for (std::size_t i = 0; i < cars.size(); ++i) {
    EXPECT_GT(travelled[i], 300.0f) << cars[i]->gameObject().name;
  }
}

TEST_F(TrafficTest, CarsStopBehindThePlayersBusAndGoOnWhenItLeaves) {
  // One northbound lane; kept 150 m from the bus, the car can only start behind it.
  RoadGraph::current.AddNode(0, Vec3(0.0f));
  RoadGraph::current.AddNode(1, Vec3(0.0f, 0.0f, 260.0f));
  RoadGraph::current.AddLane({0, 1});
  GameObject* bus = Create("Bus");
  bus->transform().SetLocalPosition(Vec3(1.75f, 0.0f, 200.0f));  // on the northbound lane
  VehicleController* controller = AddCityBus(*bus);
  TrafficSystem* traffic = MakeTraffic(1);
  traffic->minPlayerDistance = 150.0f;  // the car must start well behind
  traffic->StartTraffic();
  StepFor(30.0);
  ASSERT_EQ(traffic->cars().size(), 1u);
  TrafficCar* car = traffic->cars().front();
  float gap = 200.0f - car->transform().position().z;
  EXPECT_GT(gap, 6.0f + 2.2f);  // half the bus and half the car, plus a gap
  EXPECT_LT(gap, 6.0f + 2.2f + 6.0f);
  EXPECT_LT(car->speed, 0.1f);
  controller->gameObject().transform().SetPosition(Vec3(50.0f, 0.0f, 200.0f));  // off the road
  StepFor(5.0);
  EXPECT_GT(car->speed, 5.0f);
}

TEST_F(TrafficTest, CarsWaitAtJunctionsTheSceneHoldsAndNeverDriveIntoAClosedLane) {
  RoadGraph::current = RoadGraph::Grid(3, 3, 80.0f);
  const RoadGraph& g = RoadGraph::current;
  RoadGraph::current.CloseLane(3, 4);
  RoadGraph::current.CloseLane(4, 3);
  TrafficSystem* traffic = MakeTraffic(8);
  bool red = true;
  traffic->mayEnterJunction = [&](int, int) { return !red; };
  traffic->StartTraffic();
  StepFor(4.0);
  std::vector<TrafficCar*> cars = traffic->cars();
  ASSERT_EQ(cars.size(), 8u);
  std::vector<int> lanes;
  for (TrafficCar* car : cars) lanes.push_back(car->lane);
  StepFor(20.0);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    EXPECT_EQ(cars[i]->lane, lanes[i]) << cars[i]->gameObject().name;
    EXPECT_FALSE(cars[i]->inCorner);
    EXPECT_LT(cars[i]->speed, 0.1f);
  }
  red = false;
  int crossings = 0;
  int onClosed = 0;
  for (int step = 0; step < 3000; ++step) {  // 60 s
    Step();
    for (std::size_t i = 0; i < cars.size(); ++i) {
      if (cars[i]->lane != lanes[i]) ++crossings;
      lanes[i] = cars[i]->lane;
      if (cars[i]->lane >= 0 && !g.LaneOpen(cars[i]->lane)) ++onClosed;
    }
  }
  EXPECT_GT(crossings, 16);
  EXPECT_EQ(onClosed, 0);
}

TEST_F(TrafficTest, ACarThrownOffTheRoadComesBackOnAFreeLane) {
  RoadGraph::current = RoadGraph::Grid(3, 3, 80.0f);
  TrafficSystem* traffic = MakeTraffic(6);
  traffic->StartTraffic();
  StepFor(5.0);
  TrafficCar* car = traffic->cars().front();
  car->transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));  // what a hit does
  StepFrames(2);
  Vec3 p = car->transform().position();
  EXPECT_LT(std::abs(p.y), 0.01f);
  auto q = RoadGraph::current.NearestLane(p);
  EXPECT_LT(q.distance, 0.5f);
  EXPECT_EQ(traffic->respawns(), 1);
  StepFor(3.0);
  EXPECT_GT(car->speed, 1.0f);

  traffic->StopTraffic();
  StepFrames(1);
  EXPECT_TRUE(traffic->cars().empty());
  EXPECT_EQ(FindObject("Traffic/TrafficCar 1"), nullptr);
}

// A car standing at a red light keeps its place however it is pushed a
// little: moved, turned, or carried along with the traffic's own object, it is
// back on its lane, facing along it, after the next step.
TEST_F(TrafficTest, AStandingCarPushedALittleIsPutBackOnItsLane) {
  struct Case {
    const char* what;
    Vec3 shift;
    float turn;
    bool parent;
  };
  const Case cases[] = {
      {"moved", Vec3(0.3f, 0.0f, 0.2f), 0.0f, false},
      {"turned", Vec3(0.0f), 10.0f, false},
      {"carried with the traffic", Vec3(0.4f, 0.0f, 0.0f), 0.0f, true},
  };
  RoadGraph::current = RoadGraph::Grid(3, 3, 80.0f);
  TrafficSystem* traffic = MakeTraffic(4);
  traffic->mayEnterJunction = [](int, int) { return false; };
  traffic->StartTraffic();
  StepFor(15.0);  // every car stands at its junction
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficCar* car = traffic->cars().front();
    ASSERT_LT(car->speed, 0.1f);
    const Vec3 kept = car->transform().position();
    const Quat heading = car->transform().rotation();
    Transform& pushed = c.parent ? traffic->transform() : car->transform();
    pushed.SetPosition(pushed.position() + c.shift);
    if (c.turn != 0.0f) pushed.SetRotation(heading * AngleAxis(c.turn, kUp));
    Step();
    EXPECT_LT(glm::distance(car->transform().position(), kept), 1e-4f);
    EXPECT_LT(Angle(car->transform().rotation(), heading), 0.01f);
  }
  EXPECT_EQ(traffic->respawns(), 0);
}

/// The bus comes south and turns right onto the westbound lane; its nose swings
/// out over the eastbound lane, where a car is coming up to the junction. The car
/// stops for the bus, and the bus runs up against the car.
class BusMeetsCarTest : public TrafficTest, public testing::WithParamInterface<float> {};

TEST_P(BusMeetsCarTest, TheCarInTheBussWayIsMovedOnAndTheBusGetsThrough) {
  RoadGraph::current = RoadGraph::Grid(2, 3, 110.0f, Vec3(0.0f), 40.0f);
  const RoadGraph& g = RoadGraph::current;
  GameObject* bus = Create("Bus");
  bus->tag = "Player";
  bus->transform().SetLocalPosition(Vec3(108.25f, 0.0f, 154.0f));  // southbound, 44 m to go
  bus->transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
  AddCityBus(*bus);
  GameObject* station = Create("Station");
  station->transform().SetLocalPosition(Vec3(40.0f, 0.0f, 111.75f));  // on the westbound lane
  station->transform().SetLocalRotation(Euler(0.0f, 270.0f, 0.0f));
  TrafficSystem* traffic = MakeTraffic(1);
  traffic->minPlayerDistance = 0.0f;
  traffic->StartTraffic();
  StepFrames(2);
  ASSERT_EQ(traffic->cars().size(), 1u);
  TrafficCar* car = traffic->cars().front();
  int east = g.NearestLane(Vec3(50.0f, 0.0f, 108.25f)).lane;
  car->lane = east;
  car->along = GetParam();
  car->nextLane = g.NextLanes(east).front();
  car->transform().SetPositionAndRotation(g.PointOnLane(east, car->along),
                                          LookRotation(g.LaneDirection(east)));
  car->placed = car->transform().position();

  auto* pilot = bus->AddComponent<Autopilot>();
  pilot->Drive(station->transform(), 40.0f);
  bool carStopped = false;
  while (!pilot->arrived && !pilot->failed) {
    Step();
    carStopped = carStopped || (traffic->respawns() == 0 && car->waited > 1.0f);
  }
  EXPECT_TRUE(carStopped);  // it did stop for the bus
  ASSERT_TRUE(pilot->arrived) << "stuck " << pilot->remaining() << " m short";
  EXPECT_LT(pilot->elapsed, 35.0f);
  EXPECT_EQ(traffic->respawns(), 1);  // the car was moved on, the bus never
}

INSTANTIATE_TEST_SUITE_P(WhereTheCarComesFrom, BusMeetsCarTest,
                         testing::Values(30.0f, 40.0f, 45.0f));

}  // namespace
