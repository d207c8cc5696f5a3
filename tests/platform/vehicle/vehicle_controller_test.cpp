/*
 * Drives the city bus over flat ground and checks what the physics makes of it: speeds in km/h,
 * stopping, reversing, steering, holding, and who is at the wheel. Most tests use DriveUntil,
 * which pushes one input as the Scenario source; it stays in force after the call until another
 * push or a release. The bounds are loose on purpose, since they describe how a bus behaves and
 * not exact figures.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <gmock/gmock.h>

#include "platform/vehicle/vehicle_registry.h"
#include "vehicle_test_support.h"

namespace {
using namespace platform;

class VehicleControllerTest : public vehicle_test::GroundTest {};

// Positive `steer` turns right and negative left; the fields not set here keep their defaults, so
// nothing is braked.
VehicleInput Throttle(float t, float steer = 0.0f) {
  VehicleInput in;
  in.throttle = t;
  in.steer = steer;
  return in;
}

VehicleInput Brake() {
  VehicleInput in;
  in.brake = 1.0f;
  return in;
}

TEST_F(VehicleControllerTest, BusAcceleratesPast52TopsOutNear80AndBrakesToAStop) {
  VehicleController* bus = MakeBus();
  StepFor(1.0);
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.05f);  // resting on its wheels
  for (const Wheel& w : bus->wheels()) EXPECT_TRUE(w.isGrounded);

  double to52 = DriveUntil(
      *bus, Throttle(1.0f), [&] { return bus->speed() >= 52.0f; }, 30.0);
  // DriveUntil returns about 30 when the limit runs out, so this bound also fails a bus that does
  // not get to 52 at all.
  EXPECT_LT(to52, 15.0);
  EXPECT_GT(to52, 3.0);  // a bus, not a sports car
  EXPECT_GT(bus->wheels()[2].rpm, 100.0f);
  // A condition that stays false makes DriveUntil run its full time, here long enough for the
  // speed to level off.
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 60.0);
  EXPECT_NEAR(bus->speed(), 80.0f, 4.0f);
  EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.5f);  // straight ahead
  EXPECT_GT(bus->signedSpeed(), 0.0f);

  double stop = DriveUntil(
      *bus, Brake(), [&] { return bus->speed() < 1.0f; }, 30.0);
  // 80 km/h is 22.2 m/s, so stopping within 5 s takes about 4.4 m/s² on average.
  EXPECT_LT(stop, 5.0);  // from 80 km/h: hard braking
  // The drive ended as soon as the speed fell below 1, before a held brake could be taken as a
  // wish to reverse.
  EXPECT_FALSE(bus->reversing());
}

// The brake pedal has two meanings: it slows a moving bus, and held at a standstill it engages
// reverse after a short wait. In reverse the throttle does the braking first and only then pulls
// forward.
TEST_F(VehicleControllerTest, BrakeHeldAtAStandstillReversesAndThrottleBrakesTheReverse) {
  VehicleController* bus = MakeBus();
  StepFor(0.5);
  DriveUntil(
      *bus, Brake(), [] { return false; }, 0.2);
  EXPECT_NEAR(bus->speed(), 0.0f, 0.2f);  // still waiting before reverse engages
  DriveUntil(
      *bus, Brake(), [] { return false; }, 8.0);
  EXPECT_TRUE(bus->reversing());
  EXPECT_LT(bus->signedSpeed(), -15.0f);
  EXPECT_GT(bus->signedSpeed(), -21.0f);  // reverse is slow
  EXPECT_LT(bus->transform().position().z, -10.0f);

  // Two phases: the throttle first takes the backward speed down to nearly nothing, then the next
  // drive shows that the same pedal pulls ahead.
  DriveUntil(
      *bus, Throttle(1.0f), [&] { return bus->signedSpeed() > -1.0f; }, 5.0);
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 3.0);
  EXPECT_FALSE(bus->reversing());
  EXPECT_GT(bus->signedSpeed(), 5.0f);
}

TEST_F(VehicleControllerTest, RollsToAStopWithNoInputAndStaysThere) {
  VehicleController* bus = MakeBus();
  DriveUntil(
      *bus, Throttle(1.0f), [&] { return bus->speed() >= 50.0f; }, 30.0);
  // An empty input is pushed, not a release, so the Scenario source stays in charge with no pedal
  // pressed, also during the five seconds of standing below.
  double rolled = DriveUntil(
      *bus, VehicleInput{}, [&] { return bus->speed() < 0.5f; }, 60.0);
  EXPECT_LT(rolled, 40.0);
  EXPECT_GT(rolled, 10.0);  // rolling, not braking
  float z = bus->transform().position().z;
  StepFor(5.0);
  EXPECT_NEAR(bus->transform().position().z, z, 0.05f);
}

TEST_F(VehicleControllerTest, SteersLikeALongVehicleRightIsRight) {
  VehicleController* bus = MakeBus();
  DriveUntil(
      *bus, Throttle(0.4f, 1.0f), [] { return false; }, 2.0);
  EXPECT_NEAR(bus->steerAngle(), 35.0f, 2.0f);  // full lock at low speed
  DriveUntil(
      *bus, Throttle(0.4f, 1.0f), [] { return false; }, 4.0);
  EXPECT_GT(bus->transform().position().x, 2.0f);  // heading +Z, turning right goes +X
  float yaw = bus->transform().eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  // The upper bound rejects a left turn that is reported as, say, 340 degrees, which the check
  // above would let through.
  EXPECT_LT(yaw, 180.0f);

  // The first bus is still there with its last input in force, so the second one starts 50 m to
  // the side.
  VehicleController* fast = MakeBus(Vec3(50.0f, 0.0f, 0.0f));
  DriveUntil(
      *fast, Throttle(1.0f), [&] { return fast->speed() > 70.0f; }, 30.0);
  // The throttle stays down while steering, so the lock is measured at speed and not while the bus
  // slows.
  DriveUntil(
      *fast, Throttle(1.0f, -1.0f), [] { return false; }, 1.0);
  EXPECT_LT(fast->steerAngle(), -5.0f);
  EXPECT_GT(fast->steerAngle(), -20.0f);  // less lock at speed
  EXPECT_LT(fast->transform().position().x, 50.0f);
}

// `name` becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct BlockedCase {
  const char* name;
  bool engine;
  bool control;
};

class BlockedInputTest : public VehicleControllerTest,
                         public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedInputTest, NoDriveWithoutEngineOrControl) {
  VehicleController* bus = MakeBus();
  bus->engineRunning = GetParam().engine;
  bus->canControl = GetParam().control;
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 3.0);
  EXPECT_LT(bus->speed(), 0.5f);
  // Lifting both blocks serves either case, as the one that was not set is already lifted. The
  // drive that follows proves that the block, and nothing else, kept the bus still.
  bus->StartEngine();
  bus->canControl = true;
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 3.0);
  EXPECT_GT(bus->speed(), 10.0f);
}

// Each case takes away just one of the two, so each has to stop the bus on its own.
INSTANTIATE_TEST_SUITE_P(Cases, BlockedInputTest,
                         ::testing::Values(BlockedCase{"EngineOff", false, true},
                                           BlockedCase{"NoControl", true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VehicleControllerTest, HeldBusIgnoresPushesAndReleasesWithoutAJump) {
  VehicleController* bus = MakeBus();
  StepFor(1.0);
  bus->SetHeld(true);
  StepFrames(1);
  Vec3 held = bus->transform().position();
  // A 3 t crate rams the side of the held bus.
  GameObject* crate = Create("Crate");
  crate->transform().SetLocalPosition(Vec3(-6.0f, 1.5f, 0.0f));
  crate->AddComponent<BoxCollider>()->size = Vec3(1.5f);
  auto* crateBody = crate->AddComponent<Rigidbody>();
  crateBody->mass = 3000.0f;
  // At 15 m/s the crate covers the 6 m to the middle of the bus in 0.4 s, well within the two
  // seconds driven below.
  crateBody->SetVelocity(Vec3(15.0f, 0.0f, 0.0f));
  bus->rigidbody()->AddForce(Vec3(0.0f, 0.0f, 1e6f));
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 2.0);
  // Compared exactly, not nearly: a held bus may not give way even by a rounding error under the
  // ram, the push or full throttle.
  EXPECT_EQ(bus->transform().position(), held);
  EXPECT_LT(crateBody->velocity().x, 5.0f);  // the crate bounced off
  EXPECT_EQ(bus->speed(), 0.0f);

  // The game glides it while held, then lets go.
  bus->transform().SetPosition(held + Vec3(0.0f, 0.0f, 20.0f));
  StepFrames(1);
  // The full throttle from the drive above is still pushed. Without this release the bus would set
  // off when let go, and the check for a jump would measure that.
  bus->ReleaseInput(platform::InputSource::Scenario);
  bus->SetHeld(false);
  float peak = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Step();
    // The peak over 50 steps, one second, also catches a bus that leaps and falls back to its
    // place, which a look at the end would miss.
    peak = std::max(peak, glm::length(bus->transform().position() - (held + Vec3(0, 0, 20.0f))));
  }
  EXPECT_LT(peak, 0.05f);
  EXPECT_LT(bus->speed(), 0.5f);
  DriveUntil(
      *bus, Throttle(1.0f), [] { return false; }, 2.0);
  EXPECT_GT(bus->speed(), 5.0f);
}

TEST_F(VehicleControllerTest, ScenarioThenAutopilotThenPlayerDriveAndReleaseCleanly) {
  VehicleController* bus = MakeBus();
  EXPECT_EQ(VehicleRegistry::activePlayerVehicle.get(), bus);
  // Neither key is let go in this test, so the player's throttle is still there each time a
  // stronger source steps aside.
  Input::QueueKey(KeyCode::W, true);
  Input::QueueKey(KeyCode::LeftArrow, true);  // the indicator, not steering
  StepFor(2.0);
  EXPECT_EQ(bus->driver(), InputSource::Player);
  EXPECT_GT(bus->input().throttle, 0.9f);
  EXPECT_EQ(bus->input().steer, 0.0f);
  EXPECT_GT(bus->speed(), 3.0f);

  // The autopilot takes over from the player; a scenario's drive overrules both.
  bus->PushInput(InputSource::Autopilot, Brake());
  StepFrames(2);
  EXPECT_EQ(bus->driver(), InputSource::Autopilot);
  // The whole input is compared, so it also fails if the held W key leaks into the autopilot's
  // braking.
  EXPECT_EQ(bus->input(), Brake());
  bus->PushInput(InputSource::Scenario, Throttle(0.3f, -0.5f));
  StepFrames(2);
  EXPECT_EQ(bus->driver(), InputSource::Scenario);
  EXPECT_EQ(bus->input(), Throttle(0.3f, -0.5f));

  // Letting go hands back one level at a time, with nothing of the stronger source left.
  bus->ReleaseInput(InputSource::Scenario);
  StepFrames(2);
  EXPECT_EQ(bus->input(), Brake());
  bus->ReleaseInput(InputSource::Autopilot);
  StepFrames(2);
  EXPECT_EQ(bus->driver(), InputSource::Player);
  EXPECT_GT(bus->input().throttle, 0.9f);
  EXPECT_EQ(bus->input().brake, 0.0f);

  // A vehicle that is not the player's hears nothing from the keys.
  bus->isPlayerVehicle = false;
  StepFrames(2);
  EXPECT_FALSE(bus->driver().has_value());
  EXPECT_EQ(bus->input(), VehicleInput{});
}

TEST_F(VehicleControllerTest, SteeringWheelModelTurnsWithTheInputAndCanBeSwapped) {
  VehicleController* bus = MakeBus();
  GameObject* inside = Create("Inside", &bus->transform());
  GameObject* outside = Create("Outside", &bus->transform());
  bus->steeringWheel = &inside->transform();
  DriveUntil(
      *bus, Throttle(0.0f, 1.0f), [] { return false; }, 1.0);
  // Full steer turns the wheel model 450 degrees, one turn and a quarter. Angle sees only the
  // smallest turn between two rotations, hence 90.
  EXPECT_NEAR(Angle(inside->transform().localRotation(), kIdentity), 450.0f - 360.0f, 1.0f);

  // Swapping in the middle of a turn has two duties in one frame: the old model goes back to rest
  // and the new one takes over the present angle.
  bus->steeringWheel = &outside->transform();
  StepFrames(1);
  EXPECT_NEAR(Angle(inside->transform().localRotation(), kIdentity), 0.0f, 1e-3f);  // back to rest
  EXPECT_GT(Angle(outside->transform().localRotation(), kIdentity), 80.0f);
}

}  // namespace
