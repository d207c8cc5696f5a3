/*
 * Stops, holds and releases the player's bus through StopPlayer: gliding it to a marker, holding
 * it for a delay, handing it back, or slowing it down while the player keeps control. The tests
 * put a settled bus on flat ground, call a stop method and advance the engine in 0.02 s frames.
 * Checks fall just before and just after the moment something should finish, so step lengths and
 * expected times have to change together.
 */
#include "career/stop_player.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "support/engine_fixture.h"
#include "support/flat_ground.h"

namespace {

using platform::Vec3;
using platform::VehicleCamera;

/// A flat road, the city bus on it as the player's vehicle, the player camera and a StopPlayer.
class StopPlayerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    testing_support::CreateFlatGround(4000.0f);
    stopper = Create("StopPlayer")->AddComponent<game::StopPlayer>();
    camera = Create("PlayerCamera")->AddComponent<VehicleCamera>();
  }

  // Heading is in degrees. The half second of settling matters because callers read the returned
  // bus's height as its resting height on the road.
  platform::VehicleController* Bus(float heading = 0.0f) {
    platform::GameObject* bus = Create("Bus");
    bus->tag = "Player";
    bus->transform().SetLocalRotation(platform::Euler(0.0f, heading, 0.0f));
    platform::VehicleController* vehicle = platform::AddCityBus(*bus);
    StepFor(0.5);  // settle on the suspension
    return vehicle;
  }

  platform::Transform& Marker(const Vec3& at, float yaw) {
    platform::Transform& t = Create("StopMarker")->transform();
    t.SetPosition(at);
    t.SetRotation(platform::Euler(0.0f, yaw, 0.0f));
    return t;
  }

  game::StopPlayer* stopper = nullptr;
  VehicleCamera* camera = nullptr;
};

TEST_F(StopPlayerTest, APositionedHoldGlidesTheBusOntoTheMarkerInOneSecond) {
  struct Case {
    const char* name;
    bool stay;
  };
  // Both variants glide alike in x, z and heading; they differ in height, where the plain one
  // stays at road level and the Stay one takes the marker's.
  for (const Case& c :
       {Case{"StopPlayerKinematic", false}, Case{"StopPlayerStayKinematic", true}}) {
    SCOPED_TRACE(c.name);
    platform::VehicleController* bus = Bus();
    ASSERT_EQ(platform::VehicleRegistry::activePlayerVehicle.get(), bus);
    camera->cameraMode = VehicleCamera::CameraMode::FirstPerson;
    const float road = bus->transform().position().y;
    // A stop marker half a unit above the road.
    platform::Transform& marker = Marker({12.0f, road + 0.5f, 30.0f}, 90.0f);

    if (c.stay) {
      stopper->StopPlayerStayKinematic(marker);
    } else {
      stopper->StopPlayerKinematic(marker);
    }
    EXPECT_TRUE(bus->held());
    EXPECT_FALSE(bus->canControl);
    EXPECT_EQ(camera->cameraMode, VehicleCamera::CameraMode::ThirdPerson);

    StepFor(0.5);
    const Vec3 halfway = bus->transform().position();
    EXPECT_GT(halfway.z, 1.0f);
    EXPECT_LT(halfway.z, 29.0f);

    // With the 0.5 s above this makes 1.05 s, just past the one-second glide.
    StepFor(0.55);
    const Vec3 p = bus->transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-3f);
    EXPECT_NEAR(p.z, 30.0f, 1e-3f);
    EXPECT_NEAR(p.y, c.stay ? road + 0.5f : road, 1e-3f);
    EXPECT_LT(platform::Angle(bus->transform().rotation(), marker.rotation()), 0.01f);

    // Held until told otherwise: gravity and the suspension do not move it.
    StepFor(2.0);
    EXPECT_TRUE(bus->held());
    EXPECT_FALSE(bus->canControl);
    EXPECT_NEAR(bus->transform().position().y, p.y, 1e-4f);
    // The next pass builds its own bus and expects it to be the active player vehicle, so this one
    // goes first.
    platform::DestroyImmediate(&bus->gameObject());
  }
}

TEST_F(StopPlayerTest, TheGlideTurnsTheShortWayRound) {
  platform::VehicleController* bus = Bus(350.0f);
  const platform::Quat start = bus->transform().rotation();
  // The marker sits where the bus already is, so just the heading changes, from 350 to 10 degrees.
  platform::Transform& marker = Marker(bus->transform().position(), 10.0f);
  stopper->StopPlayerKinematic(marker);

  StepFor(0.5);
  const platform::Quat mid = bus->transform().rotation();
  // A midpoint on the short arc splits 20 degrees in two, for example 15 + 5. On the long way
  // round, at heading 180, the two angles would be 170 + 170 = 340.
  EXPECT_GT(platform::Angle(start, mid), 1.0f);
  // On the 20-degree arc through 0, not the 340-degree one.
  EXPECT_NEAR(platform::Angle(start, mid) + platform::Angle(mid, marker.rotation()), 20.0f, 0.05f);
  StepFor(0.55);
  EXPECT_LT(platform::Angle(bus->transform().rotation(), marker.rotation()), 0.01f);
}

TEST_F(StopPlayerTest, NonKinematicHandsTheBusBackToThePlayer) {
  platform::VehicleController* bus = Bus();
  stopper->StopPlayerKinematic(Marker({0.0f, 0.0f, 8.0f}, 0.0f));
  StepFor(1.1);
  stopper->NonKinematic();
  EXPECT_FALSE(bus->held());
  EXPECT_TRUE(bus->canControl);

  bus->PushInput(platform::InputSource::Scenario, {.throttle = 1.0f});
  StepFor(2.0);
  EXPECT_GT(bus->speed(), 5.0f);
  EXPECT_GT(bus->transform().position().z, 8.5f);

  // On a vehicle that is not held it simply gives control back.
  bus->canControl = false;
  stopper->NonKinematic();
  EXPECT_FALSE(bus->held());
  EXPECT_TRUE(bus->canControl);
}

TEST_F(StopPlayerTest, ADelayedHoldReleasesAfterItsDelayOfGameTime) {
  platform::VehicleController* bus = Bus();
  // Control is off beforehand, so the true at the end has to come from the release.
  bus->canControl = false;
  stopper->StopPlayerKinematic(3.0f);
  EXPECT_TRUE(bus->held());

  StepFor(1.0);
  // Five seconds with time stopped must not count: 1.0 + 1.9 gives 2.9 s of game time, still held,
  // and 0.15 more gives 3.05, past the 3 s delay.
  platform::Time::timeScale = 0.0f;
  StepFor(5.0);
  EXPECT_TRUE(bus->held());
  platform::Time::timeScale = 1.0f;
  StepFor(1.9);
  EXPECT_TRUE(bus->held());
  StepFor(0.15);
  EXPECT_FALSE(bus->held());
  EXPECT_TRUE(bus->canControl);
}

TEST_F(StopPlayerTest, VelocityInTimeSlowsTheBusToRestWithoutHoldingIt) {
  platform::VehicleController* bus = Bus();
  platform::Rigidbody* body = bus->rigidbody();
  body->SetVelocity({0.0f, 0.0f, 10.0f});
  stopper->StopPlayerVelocityInTime(2.0f);

  // OutQuad is 1 - (1 - t)^2, which gives 0.75 at t = 0.5, so 10 m/s falls to 2.5.
  StepFor(1.0);
  // The default ease (OutQuad) has covered three quarters of the way at half time.
  EXPECT_NEAR(body->velocity().z, 2.5f, 0.3f);
  EXPECT_FALSE(bus->held());
  EXPECT_TRUE(bus->canControl);
  StepFor(1.05);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.05f);
  EXPECT_FALSE(bus->held());
  EXPECT_TRUE(bus->canControl);

  body->SetVelocity({0.0f, 0.0f, 6.0f});
  stopper->StopPlayerVelocity();
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
}

}  // namespace
