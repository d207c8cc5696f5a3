/*
 * Drives a bus through the whole input path, from queued keys or gamepad state, stepped by the
 * engine, to the bus's input, wheel angle and heading. The tests cover the ramp of a held key, the
 * contest between stick and key, the lock that narrows with speed, the help that straightens the
 * bus along its street, and rebinding. Results depend on simulated time, so a key or stick change
 * shows only after stepping. Settings, gamepad, bindings and road graph are static and are reset
 * in TearDown.
 */
#include "platform/vehicle/player_input.h"

#include <gmock/gmock.h>

#include "platform/present/key_binding_table.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"
#include "vehicle_test_support.h"

namespace {
using namespace platform;

class PlayerDrivingTest : public vehicle_test::GroundTest {
 protected:
  void TearDown() override {
    VehicleSettings::Reset();
    Gamepad::Reset();
    KeyBindingTable::Reset();
    GroundTest::TearDown();
  }

  /// Seconds until `done`, stepping the engine (at most `limit`).
  double Until(const std::function<bool()>& done, double limit = 10.0) {
    double t = 0.0;
    // The condition is tested before the first step, so one that already holds gives 0. On a
    // timeout the result is at least `limit`, which the caller has to check.
    while (t < limit && !done()) {
      Step();
      t += frameTime;
    }
    return t;
  }
};

struct RampCase {
  const char* name;
  float sensitivity;
  double secondsToFullLock;
};

class SteeringRampTest : public PlayerDrivingTest,
                         public ::testing::WithParamInterface<RampCase> {};

TEST_P(SteeringRampTest, AHeldKeyReachesFullLockInTheSettingsTimeAndEasesBack) {
  VehicleSettings::SetSteerSensitivity(GetParam().sensitivity);
  VehicleController* bus = MakeBus();
  auto* player = bus->GetComponent<PlayerInput>();
  ASSERT_NE(player, nullptr) << "a player vehicle carries its PlayerInput";
  StepFor(0.5);

  Input::QueueKey(KeyCode::D, true);
  // A held key steers at `sensitivity` locks per second, so full lock takes 1 / sensitivity: 0.5 s
  // at 2, 2 s at 0.5.
  double toFull = Until([&] { return player->steer() >= 1.0f; });
  EXPECT_NEAR(toFull, GetParam().secondsToFullLock, 0.05);
  StepFor(0.1);
  EXPECT_EQ(bus->input().steer, 1.0f);
  EXPECT_NEAR(bus->steerFraction(), 1.0f, 1e-4f) << "the wheels follow";

  // Let go: straight ahead again within half a second, whatever the sensitivity.
  Input::QueueKey(KeyCode::D, false);
  double back = Until([&] { return player->steer() == 0.0f; });
  EXPECT_NEAR(back, VehicleSettings::steerReturnSeconds, 0.05);

  // A quick tap only nudges the wheel.
  Input::QueueKey(KeyCode::A, true);
  StepFor(0.2);
  // The wheel starts from 0 after the return above, so 0.2 s at sensitivity 2 gives about -0.4.
  EXPECT_NEAR(player->steer(), -0.2f * GetParam().sensitivity, 0.03f);
  EXPECT_EQ(bus->driver(), InputSource::Player);
}

INSTANTIATE_TEST_SUITE_P(Sensitivities, SteeringRampTest,
                         ::testing::Values(RampCase{"Default", 1.0f, 1.0},
                                           RampCase{"Quick", 2.0f, 0.5},
                                           RampCase{"Gentle", 0.5f, 2.0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerDrivingTest, TheStickStaysProportionalAndBeatsAWeakerKey) {
  VehicleController* bus = MakeBus();
  Gamepad::state.connected = true;
  Gamepad::state.leftStickX = -0.6f;
  StepFrames(2);
  // The rest of the travel is stretched over the full range: 0.45 / 0.85 is about 0.53 to the
  // left.
  float expected = -(0.6f - 0.15f) / 0.85f;  // past the dead zone, no ramp
  EXPECT_NEAR(bus->input().steer, expected, 1e-4f);
  Input::QueueKey(KeyCode::D, true);
  // After 0.2 s the key has ramped to only about 0.2, less than the stick's 0.53. A second later
  // it is at full lock and takes over, though the stick is still held.
  StepFor(0.2);
  EXPECT_NEAR(bus->input().steer, expected, 1e-4f) << "the wider steering wins";
  StepFor(1.0);
  EXPECT_EQ(bus->input().steer, 1.0f);
}

TEST_F(PlayerDrivingTest, LockNarrowsWithSpeedAndMoreSoForKeys) {
  VehicleController* bus = MakeBus();
  Input::QueueKey(KeyCode::D, true);
  StepFor(1.5);
  EXPECT_NEAR(bus->steerAngle(), 35.0f, 0.01f) << "full lock at a standstill";
  // Steering is released before the throttle goes down, so the bus gathers speed without a key
  // holding it in a turn.
  Input::QueueKey(KeyCode::D, false);
  Input::QueueKey(KeyCode::W, true);
  double t = Until([&] { return bus->speed() >= 60.0f; }, 40.0);
  // Until also returns when its limit runs out, and the angles below mean nothing if the bus never
  // got to 60 km/h.
  ASSERT_LT(t, 40.0);
  // 60 km/h: a held key asks for about 6 degrees, a pull the bus takes without drama...
  Input::QueueKey(KeyCode::D, true);
  StepFor(1.0);
  // The lock depends on speed, so the 6 degrees hold only if the turn has not slowed the bus much.
  EXPECT_GT(bus->speed(), 55.0f);
  EXPECT_NEAR(bus->steerAngle(), 6.0f, 1.0f);
  // ...while the stick, proportional, reaches the vehicle's own lock at that speed.
  Input::QueueKey(KeyCode::D, false);
  Gamepad::state.connected = true;
  Gamepad::state.leftStickX = 1.0f;
  StepFor(0.5);
  // Compared with the lock at the present speed, since the bus does not stay at exactly 60 km/h.
  EXPECT_NEAR(bus->steerAngle(), bus->steerLock(bus->speed()), 0.5f);
  EXPECT_LT(bus->steerLock(60.0f), 18.0f);
}

struct AlignCase {
  const char* name;
  float startHeading;  // degrees off the street
  float help;          // VehicleSettings::keyAlignDegrees
  float endHeading;
};

class StraighteningTest : public PlayerDrivingTest,
                          public ::testing::WithParamInterface<AlignCase> {
 protected:
  void TearDown() override {
    // A street left in the static graph could straighten the bus in a later test.
    RoadGraph::current = RoadGraph{};
    PlayerDrivingTest::TearDown();
  }
};

TEST_P(StraighteningTest, ABusLetGoNearlyAlongItsStreetStraightensAlongIt) {
  // A long street northwards; the bus on its right-hand lane, a little askew.
  RoadGraph::current.AddNode(1, Vec3(0.0f, 0.0f, -100.0f));
  RoadGraph::current.AddNode(2, Vec3(0.0f, 0.0f, 1000.0f));
  RoadGraph::current.AddRoad(1, 2, 3.5f);
  Vec3 north = kForward;
  // The origin lies on the line between the two nodes, so the heading is passed along to ask for
  // the northbound lane.
  Vec3 onLane = RoadGraph::current.NearestLane(Vec3(0.0f), &north).point;
  VehicleSettings::keyAlignDegrees = GetParam().help;
  VehicleController* bus = MakeBus(onLane, GetParam().startHeading);
  // Throttle only: with no steering key held, a change of heading towards the street comes from
  // the help.
  Input::QueueKey(KeyCode::W, true);
  StepFor(6.0);
  float heading = bus->transform().eulerAngles().y;
  // Brings angles above 180 to the negative side, so that 359 counts as -1 and lies close to an
  // expected 0.
  if (heading > 180.0f) heading -= 360.0f;
  EXPECT_NEAR(heading, GetParam().endHeading, 1.0f);
  // Two cases expect the heading to stay as it was, which a bus that never moved would also
  // satisfy.
  EXPECT_GT(bus->speed(), 20.0f);
}

// The help reaches as far as its angle: 10 and -15 degrees lie within 20 and end at 0, while 30
// lies outside and is kept as a deliberate turn. A help of 0 switches it off.
INSTANTIATE_TEST_SUITE_P(Headings, StraighteningTest,
                         ::testing::Values(AlignCase{"SlightlyRight", 10.0f, 20.0f, 0.0f},
                                           AlignCase{"SlightlyLeft", -15.0f, 20.0f, 0.0f},
                                           AlignCase{"TurningOff", 30.0f, 20.0f, 30.0f},
                                           AlignCase{"HelpSwitchedOff", 10.0f, 0.0f, 10.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerDrivingTest, ReboundKeysDrive) {
  VehicleController* bus = MakeBus();
  // Rebinding replaces the old key instead of adding one, so W gives no throttle afterwards.
  ASSERT_TRUE(KeyBindingTable::Rebind(actions::kThrottle, {KeyCode::I}));
  Input::QueueKey(KeyCode::W, true);
  StepFor(0.5);
  EXPECT_EQ(bus->input().throttle, 0.0f);
  Input::QueueKey(KeyCode::I, true);
  StepFor(0.5);
  EXPECT_EQ(bus->input().throttle, 1.0f);
}

}  // namespace
