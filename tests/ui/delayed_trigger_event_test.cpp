/*
 * Checks a trigger volume that fires its event once, a set delay after a collider tagged "Player"
 * enters. MakeVolume records the time of each firing in firedAt, so a test can check both how
 * often and when it fired. Most tests call OnTriggerEnter directly to control the moment of entry;
 * one moves a body in and leaves detection to the physics.
 */
#include "ui/delayed_trigger_event.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {

using game::DelayedTriggerEvent;

class DelayedTriggerEventTest : public testing_support::EngineTest {
 protected:
  DelayedTriggerEvent* MakeVolume(float delay) {
    engine().BeginBuild();
    auto* volume = Create("CutsceneTrigger");
    volume->AddComponent<platform::BoxCollider>()->isTrigger = true;
    auto* event = volume->AddComponent<DelayedTriggerEvent>();
    event->delay = delay;
    // The listener writes into the fixture, which outlives the volume because TearDown resets the
    // engine before the fixture is destroyed.
    event->onTriggerEvent.AddListener([this] { firedAt.push_back(platform::Time::time); });
    engine().EndBuild();
    return event;
  }
  /// A collider on an object with `tag`, below a body object tagged `bodyTag`.
  platform::Collider& MakeCollider(const std::string& tag,
                                   const std::string& bodyTag = "Untagged") {
    auto* body = Create("Body");
    body->tag = bodyTag;
    auto* part = Create("Part", &body->transform());
    part->tag = tag;
    return *part->AddComponent<platform::BoxCollider>();
  }
  std::vector<double> firedAt;
};

TEST_F(DelayedTriggerEventTest, PlayerEntryFiresOnceAfterTheDelay) {
  // A quarter second is exact in binary floating point, so the summed times can be compared for
  // equality.
  frameTime = 0.25f;
  DelayedTriggerEvent* event = MakeVolume(2.0f);
  platform::Collider& bus = MakeCollider("Player");
  StepFrames(2);
  // Two frames have brought the time to 0.5, so a delay of 2 s is due at 2.5. After 1.75 s more
  // the time is 2.25 and nothing has fired; the next frame reaches 2.5.
  event->OnTriggerEnter(bus);
  EXPECT_TRUE(event->isTriggered);
  StepFor(1.75);
  EXPECT_TRUE(firedAt.empty());
  Step();
  EXPECT_EQ(firedAt, (std::vector<double>{2.5}));

  event->OnTriggerEnter(bus);
  // Longer than the delay, so a second firing would show up within it.
  StepFor(3.0);
  EXPECT_EQ(firedAt.size(), 1u) << "a second entry does nothing";
}

TEST_F(DelayedTriggerEventTest, TheBusDrivingInThroughThePhysicsFiresIt) {
  DelayedTriggerEvent* event = MakeVolume(0.5f);
  event->transform().SetLocalScale(platform::Vec3{4.0f});
  auto* bus = Create("Bus");
  bus->tag = "Player";
  bus->transform().SetPosition({0, 0, -10});
  auto* body = bus->AddComponent<platform::Rigidbody>();
  // A kinematic body is not moved by gravity, so the bus stays where the test puts it.
  body->isKinematic = true;
  bus->AddComponent<platform::BoxCollider>();
  StepFor(0.2);
  EXPECT_FALSE(event->isTriggered);
  // Jumps straight into the volume. The 0.1 s that follows lets the physics notice the overlap but
  // is shorter than the 0.5 s delay, so the trigger is set while the event is still pending.
  bus->transform().SetPosition({0, 0, 0});
  StepFor(0.1);
  EXPECT_TRUE(event->isTriggered);
  EXPECT_TRUE(firedAt.empty());
  StepFor(0.5);
  EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(DelayedTriggerEventTest, OnlyAColliderTaggedPlayerCounts) {
  // With no delay, an entry accepted by mistake would fire well within the second stepped below.
  DelayedTriggerEvent* event = MakeVolume(0.0f);
  event->OnTriggerEnter(MakeCollider("TrafficCar"));
  event->OnTriggerEnter(
      MakeCollider("Untagged", "Player"));  // the body is the player's, the collider is not
  StepFor(1.0);
  EXPECT_FALSE(event->isTriggered);
  EXPECT_TRUE(firedAt.empty());
}

TEST_F(DelayedTriggerEventTest, NegativeDelayIsCorrectedOneFrameAfterStart) {
  frameTime = 0.25f;
  DelayedTriggerEvent* event = MakeVolume(-3.0f);
  Step();  // the first frame: Start
  EXPECT_FLOAT_EQ(event->delay, -3.0f);
  EXPECT_FALSE(LogContains("Delay value cannot be negative. Setting to 0."));
  // The entry comes at 0.25 s, while the delay is still -3. The next frame both corrects the delay
  // and fires, hence the single time of 0.5.
  event->OnTriggerEnter(MakeCollider("Player"));  // an entry in the very first frame
  Step();
  EXPECT_FLOAT_EQ(event->delay, 0.0f);
  EXPECT_TRUE(LogContains("Delay value cannot be negative. Setting to 0."));
  EXPECT_EQ(firedAt, (std::vector<double>{0.5})) << "a negative wait waits no time";
}

}  // namespace
