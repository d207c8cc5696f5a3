/*
 * Checks how a bus's sounds follow its driving. The revs formula is tested alone as a static
 * function; the rest runs a real bus on a wide road. There, inputs pushed to the vehicle change
 * its speed, and the tests read pitch, volume and play state from the sources that BusSounds
 * holds.
 */
#include "vehicle/bus_sounds.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/engine_fixture.h"

namespace {

using game::BusSounds;
using platform::AudioClip;
using platform::InputSource;
using platform::Vec3;
using platform::VehicleInput;

TEST(BusSoundsRevs, RevsClimbWithSpeedAndThrottleWithinTheirBand) {
  struct Case {
    float speed, throttle, revs;
  };
  // The values fit 0.75 * speed / 80 + 0.25 * throttle, capped at 1: full speed alone gives 0.75,
  // full throttle alone 0.25, and 200 km/h no more than 1.
  const Case cases[] = {{0, 0, 0.0f}, {0, 1, 0.25f}, {80, 0, 0.75f}, {80, 1, 1.0f}, {200, 1, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(BusSounds::TargetRevs(c.speed, 80.0f, c.throttle), c.revs)
        << c.speed << " km/h, throttle " << c.throttle;
  }
  // Starts below the lowest possible revs, so the first comparison at 0 km/h passes too.
  float last = -1.0f;
  for (float speed = 0.0f; speed <= 80.0f; speed += 10.0f) {
    float revs = BusSounds::TargetRevs(speed, 80.0f, 0.5f);
    EXPECT_GT(revs, last) << speed << " km/h";
    last = revs;
  }
}

class BusSoundsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    platform::GameObject* road = Create("Road");
    road->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
    road->AddComponent<platform::BoxCollider>()->size = Vec3(2000.0f, 1.0f, 2000.0f);
    platform::GameObject* busObject = Create("Bus");
    vehicle = platform::AddCityBus(*busObject);
    sounds = busObject->AddComponent<BusSounds>();
    // The clips are set after the component is added but before the first frame is stepped.
    sounds->engineClip = AudioClip::Silent("engine", 2.0f);
    sounds->roadClip = AudioClip::Silent("road", 2.0f);
    sounds->brakeClip = AudioClip::Silent("brake", 1.0f);
    sounds->reverseClip = AudioClip::Silent("reverse", 1.0f);
    // Gives the bus half a second to settle on its wheels, so tests begin at rest.
    StepFor(0.5);
  }
  // Pushed once and not repeated: the tests rely on the input holding through the steps that
  // follow.
  void Push(float throttle, float brake) {
    VehicleInput in;
    in.throttle = throttle;
    in.brake = brake;
    vehicle->PushInput(InputSource::Scenario, in);
  }

  platform::VehicleController* vehicle = nullptr;
  BusSounds* sounds = nullptr;
};

// Idle at rest, higher and louder under way; the air hiss once per press of
// the brake while moving; silence with the engine off.
TEST_F(BusSoundsTest, TheSoundsFollowTheBus) {
  platform::AudioSource* engine = sounds->engineSource.get();
  ASSERT_TRUE(engine);
  EXPECT_TRUE(engine->isPlaying());
  EXPECT_NEAR(engine->pitch, BusSounds::kIdlePitch, 0.02f);
  EXPECT_FALSE(sounds->roadSource->isPlaying());
  // Copied now, because the source's volume changes once the bus drives.
  const float idleVolume = engine->volume;

  Push(1.0f, 0.0f);
  StepFor(4.0);
  // A precondition for the rest: without real speed the pitch, road and brake checks would mean
  // nothing.
  ASSERT_GT(vehicle->speed(), 15.0f);
  EXPECT_GT(engine->pitch, BusSounds::kIdlePitch + 0.4f);
  EXPECT_GT(engine->volume, idleVolume);
  EXPECT_TRUE(sounds->roadSource->isPlaying());
  EXPECT_GT(sounds->roadSource->volume, 0.0f);

  Push(0.0f, 1.0f);
  StepFor(1.0);
  // The brake is held for some 50 frames, so a hiss started per frame would show up as many
  // entries.
  EXPECT_EQ(sounds->brakeSource->history().size(), 1u) << "one hiss for one press";

  vehicle->StopEngine();
  StepFor(0.1);
  EXPECT_FALSE(engine->isPlaying());
}

}  // namespace
