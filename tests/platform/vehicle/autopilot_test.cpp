#include "platform/vehicle/autopilot.h"

#include <gmock/gmock.h>

#include "platform/vehicle/road_graph.h"
#include "vehicle_test_support.h"

namespace {
using namespace platform;

class AutopilotTest : public vehicle_test::GroundTest {
 protected:
  void TearDown() override {
    RoadGraph::current.Clear();
    GroundTest::TearDown();
  }
  Transform& Spot(Vec3 at, float heading) {
    GameObject* spot = Create("Spot");
    spot->transform().localPosition = at;
    spot->transform().localRotation = Euler(0.0f, heading, 0.0f);
    return spot->transform();
  }
};

TEST_F(AutopilotTest, DrivesTheRoadGridToTheTargetAndStopsThere) {
  RoadGraph::current = RoadGraph::Grid(3, 3, 60.0f);
  // Facing east on the eastbound lane of the bottom road; the target is on the
  // northbound lane of the right-hand road, two corners and a block away.
  VehicleController* bus = MakeBus(Vec3(10.0f, 0.0f, -1.75f), 90.0f);
  auto* pilot = bus->gameObject().AddComponent<Autopilot>();
  int arrivedEvents = 0;
  pilot->onArrived.AddListener([&] { ++arrivedEvents; });
  Transform& target = Spot(Vec3(121.75f, 0.0f, 90.0f), 0.0f);
  pilot->Drive(target, 120.0f);

  float maxOff = 0.0f;
  double t = 0.0;
  while (!pilot->arrived && !pilot->failed && t < 130.0) {
    Step();
    t += frameTime;
    Vec3 p = bus->transform().position();
    // Never far from the right-hand lanes: x or z near a lane centre line.
    float offX = std::min({std::abs(p.z + 1.75f), std::abs(p.x - 121.75f)});
    if (p.x < 110.0f || p.z > 10.0f) maxOff = std::max(maxOff, offX);
  }
  ASSERT_TRUE(pilot->arrived) << "remaining " << pilot->remaining();
  EXPECT_EQ(arrivedEvents, 1);
  EXPECT_LT(glm::distance(bus->transform().position(), target.position()), 2.5f);
  EXPECT_LT(bus->speed(), 1.0f);
  EXPECT_LT(maxOff, 1.5f);  // the bus stays on its half of the road
  EXPECT_LT(pilot->elapsed, 60.0f);
  StepFor(2.0);
  EXPECT_LT(bus->speed(), 0.5f);  // held with the handbrake, no reverse
  pilot->Stop();
  EXPECT_FALSE(bus->engaged(platform::InputSource::Autopilot));
}

TEST_F(AutopilotTest, WithoutRoadsItHeadsStraightForTheTargetVolume) {
  VehicleController* bus = MakeBus(Vec3(0.0f), 0.0f);
  GameObject* stop = Create("Stop");
  stop->transform().localPosition = Vec3(15.0f, 0.0f, 60.0f);
  auto* volume = stop->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = Vec3(6.0f, 4.0f, 16.0f);
  auto* pilot = bus->gameObject().AddComponent<Autopilot>();
  pilot->Drive(stop->transform(), 60.0f, volume);
  StepFor(40.0);
  ASSERT_TRUE(pilot->arrived);
  EXPECT_TRUE(volume->bounds().Contains(bus->transform().position() + Vec3(0, 1, 0)));
}

TEST_F(AutopilotTest, GivesUpAfterTheTimeout) {
  VehicleController* bus = MakeBus();
  bus->StopEngine();  // it will never get there
  auto* pilot = bus->gameObject().AddComponent<Autopilot>();
  int failures = 0;
  pilot->onFailed.AddListener([&] { ++failures; });
  pilot->Drive(Spot(Vec3(0.0f, 0.0f, 100.0f), 0.0f), 5.0f);
  StepFor(4.0);
  EXPECT_FALSE(pilot->failed);
  StepFor(2.0);
  EXPECT_TRUE(pilot->failed);
  EXPECT_FALSE(pilot->arrived);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(bus->engaged(platform::InputSource::Autopilot));
}

}  // namespace
