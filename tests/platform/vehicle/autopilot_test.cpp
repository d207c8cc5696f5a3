#include "platform/vehicle/autopilot.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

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
    spot->transform().SetLocalPosition(at);
    spot->transform().SetLocalRotation(Euler(0.0f, heading, 0.0f));
    return spot->transform();
  }

  /// Steps until the pilot is done (or `limit` seconds), calling `watch` after each step.
  void DriveOut(Autopilot& pilot, double limit, const std::function<void()>& watch) {
    double t = 0.0;
    while (!pilot.arrived && !pilot.failed && t < limit) {
      Step();
      t += frameTime;
      watch();
    }
  }

  /// A rule box on the eastbound lane of the bottom road (z = -1.75), from x to x + length.
  static RoadRule OnTheLane(RoadRule::Kind kind, float x, float length) {
    RoadRule r;
    r.kind = kind;
    r.center = Vec3(x + length * 0.5f, 0.0f, -1.75f);
    r.rotation = Euler(0.0f, 90.0f, 0.0f);
    r.size = Vec3(4.0f, 4.0f, length);
    return r;
  }

  /// The front bumper's x on the eastbound lane.
  static float FrontX(VehicleController& bus) { return bus.transform().position().x + 6.0f; }
};

/// Straight along the bottom road of a 3 x 3 grid to a spot 150 m on.
class AutopilotRulesTest : public AutopilotTest {
 protected:
  void SetUp() override {
    AutopilotTest::SetUp();
    RoadGraph::current = RoadGraph::Grid(3, 3, 60.0f);
    bus = MakeBus(Vec3(5.0f, 0.0f, -1.75f), 90.0f);
    pilot = bus->gameObject().AddComponent<Autopilot>();
    pilot->onIndicate = [this](Autopilot::Indicator side) { asked.push_back(side); };
  }
  void DriveEast(double limit, const std::function<void()>& watch) {
    pilot->Drive(Spot(Vec3(110.0f, 0.0f, -1.75f), 90.0f), static_cast<float>(limit));
    DriveOut(*pilot, limit, watch);
    ASSERT_TRUE(pilot->arrived) << "remaining " << pilot->remaining();
  }

  VehicleController* bus = nullptr;
  Autopilot* pilot = nullptr;
  std::vector<Autopilot::Indicator> asked;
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

TEST_F(AutopilotTest, IndicatesBeforeEachTurnAndCancelsAfter) {
  RoadGraph::current = RoadGraph::Grid(3, 3, 100.0f);
  // East along the bottom road, left at x = 100, right at z = 100.
  VehicleController* bus = MakeBus(Vec3(5.0f, 0.0f, -1.75f), 90.0f);
  auto* pilot = bus->gameObject().AddComponent<Autopilot>();
  struct Asked {
    Autopilot::Indicator side;
    Vec3 at;
  };
  std::vector<Asked> asked;
  pilot->onIndicate = [&](Autopilot::Indicator side) {
    asked.push_back({side, bus->transform().position()});
  };
  pilot->Drive(Spot(Vec3(170.0f, 0.0f, 98.25f), 90.0f), 120.0f);
  DriveOut(*pilot, 130.0, [] {});
  ASSERT_TRUE(pilot->arrived);
  using I = Autopilot::Indicator;
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].side, I::Left);
  EXPECT_GT(asked[0].at.x, 25.0f);  // some 50 m before the corner
  EXPECT_LT(asked[0].at.x, 50.0f);
  EXPECT_EQ(asked[1].side, I::None);
  EXPECT_GT(asked[1].at.z, 5.0f);  // round it, heading north
  EXPECT_LT(asked[1].at.z, 25.0f);
  EXPECT_EQ(asked[2].side, I::Right);
  EXPECT_GT(asked[2].at.z, 25.0f);
  EXPECT_LT(asked[2].at.z, 50.0f);
  EXPECT_EQ(asked[3].side, I::None);
  EXPECT_GT(asked[3].at.x, 105.0f);
}

TEST_F(AutopilotRulesTest, StandsStillAtAStopLineForTheTimeAskedThenGoesOn) {
  RoadRule stop = OnTheLane(RoadRule::Kind::Stop, 40.0f, 12.0f);
  stop.seconds = 2.0f;
  RoadGraph::current.rules.push_back(stop);
  double stood = 0.0;
  float furthest = 0.0f;
  DriveEast(90.0, [&] {
    float x = FrontX(*bus);
    if (stood < 2.0) furthest = std::max(furthest, x);
    if (x >= 40.0f && x <= 52.0f && bus->speed() < 1.0f) stood += frameTime;
  });
  EXPECT_GE(stood, 2.0);
  EXPECT_LT(stood, 4.0);
  EXPECT_LE(furthest, 52.5f);  // it stops before the line at the end of the box
  EXPECT_TRUE(asked.empty());  // straight on: no indicator
}

TEST_F(AutopilotRulesTest, CrossesALightOnlyWhileItIsGreen) {
  // Red for the first 20 s, then green for good.
  RoadRule light = OnTheLane(RoadRule::Kind::Signal, 50.0f, 3.0f);
  light.greenLeft = [] { return Time::time < 20.0 ? 0.0f : 100.0f; };
  RoadGraph::current.rules.push_back(light);
  double enteredAt = -1.0;
  float nearest = 1e9f;
  DriveEast(120.0, [&] {
    if (FrontX(*bus) >= 50.0f && enteredAt < 0.0) enteredAt = Time::time;
    if (Time::time < 20.0) nearest = std::min(nearest, 50.0f - FrontX(*bus));
  });
  EXPECT_GE(enteredAt, 20.0);
  EXPECT_GT(nearest, 0.0f);  // waited before the light
  EXPECT_LT(nearest, 4.0f);  // close up to it
}

TEST_F(AutopilotRulesTest, DoesNotStartAcrossALightAboutToChange) {
  // Green only for a moment now and then: never long enough to get in on.
  RoadRule light = OnTheLane(RoadRule::Kind::Signal, 50.0f, 3.0f);
  light.greenLeft = [] { return std::fmod(Time::time, 10.0) < 9.0 ? 0.0f : 0.8f; };
  RoadGraph::current.rules.push_back(light);
  pilot->Drive(Spot(Vec3(110.0f, 0.0f, -1.75f), 90.0f), 60.0f);
  float furthest = 0.0f;
  DriveOut(*pilot, 50.0, [&] { furthest = std::max(furthest, FrontX(*bus)); });
  EXPECT_LT(furthest, 50.0f);
  EXPECT_GT(furthest, 45.0f);
}

TEST_F(AutopilotRulesTest, KeepsUnderASpeedLimit) {
  RoadRule zone = OnTheLane(RoadRule::Kind::SpeedLimit, 45.0f, 40.0f);
  zone.speedLimit = 15.0f;
  RoadGraph::current.rules.push_back(zone);
  float fastest = 0.0f;
  float before = 0.0f;
  DriveEast(90.0, [&] {
    float x = FrontX(*bus);
    float rear = bus->transform().position().x - 6.0f;
    if (x >= 45.0f && rear <= 85.0f) fastest = std::max(fastest, bus->speed());
    if (x < 40.0f) before = std::max(before, bus->speed());
  });
  EXPECT_LE(fastest, 15.5f);
  EXPECT_GT(before, 20.0f);  // it only slows where it has to
}

TEST_F(AutopilotRulesTest, GoesRoundAnObstacleOnTheOtherLaneSignallingOutAndBackIn) {
  RoadRule cones = OnTheLane(RoadRule::Kind::KeepOut, 60.0f, 10.0f);
  RoadGraph::current.rules.push_back(cones);
  bool touched = false;
  float widest = 0.0f;
  DriveEast(90.0, [&] {
    Vec3 p = bus->transform().position();
    touched = touched || cones.Contains(p, 1.25f, 6.0f);
    widest = std::max(widest, p.z + 1.75f);
  });
  EXPECT_FALSE(touched);
  EXPECT_GT(widest, 3.0f);  // out on the other lane
  using I = Autopilot::Indicator;
  EXPECT_EQ(asked, (std::vector<I>{I::Left, I::Right, I::None}));
}

TEST_F(AutopilotRulesTest, WaitsWhileSomeoneItYieldsToStandsInTheWay) {
  pilot->yieldTo = {"Civilian"};
  GameObject* walker = Create("Walker");
  walker->tag = "Civilian";
  walker->transform().SetLocalPosition(Vec3(60.0f, 1.0f, -1.75f));
  auto* volume = walker->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = Vec3(1.6f, 2.0f, 1.6f);
  float nearest = 1e9f;
  double gone = 12.0;
  DriveEast(90.0, [&] {
    if (walker && Time::time >= gone) {
      DestroyImmediate(walker);
      walker = nullptr;
    }
    if (walker) nearest = std::min(nearest, 59.2f - FrontX(*bus));
  });
  EXPECT_GT(nearest, 1.5f);
  EXPECT_LT(nearest, 8.0f);
}

TEST_F(AutopilotTest, WithoutRoadsItHeadsStraightForTheTargetVolume) {
  VehicleController* bus = MakeBus(Vec3(0.0f), 0.0f);
  GameObject* stop = Create("Stop");
  stop->transform().SetLocalPosition(Vec3(15.0f, 0.0f, 60.0f));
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
