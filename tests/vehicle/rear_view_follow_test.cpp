/*
 * Runs the follow component against box-shaped buses and checks where it ends up and which way it
 * faces. The buses are not handed to it: adding a VehicleController is enough for the next step to
 * find the bus as the player's vehicle. That choice lives in the registry, which TearDown clears.
 */
#include "vehicle/rear_view_follow.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::RearViewFollow;

namespace {

class RearViewFollowTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // The registry is reached statically and is not owned by the fixture, so without this a later
    // test could start with a stale player vehicle.
    VehicleRegistry::Reset();
    EngineTest::TearDown();
  }

  GameObject* Bus(const char* name, Vec3 at) {
    GameObject* bus = Create(name);
    bus->transform().SetPosition(at);
    auto* chassis = bus->AddComponent<BoxCollider>();
    chassis->size = Vec3{2.5f, 3.0f, 10.0f};
    // The forward offset puts the rear face at 1 - 5 = -4, not -5, so a follower that ignored the
    // centre would miss by 1, far beyond the 0.05 tolerance.
    chassis->center = Vec3{0.0f, 0.0f, 1.0f};
    bus->AddComponent<VehicleController>();
    return bus;
  }
};

TEST_F(RearViewFollowTest, SitsBehindThePlayersVehicleLookingBack) {
  auto* follow = Create("RearViewCamera")->AddComponent<RearViewFollow>();
  const Vec3 before = follow->transform().position();
  Step();
  EXPECT_EQ(follow->transform().position(), before) << "no player vehicle, nothing to follow";

  Bus("Bus", Vec3{10.0f, 0.0f, 20.0f});
  Step();
  // Half the chassis (5 m) behind its centre less its forward offset (1 m), plus a margin.
  const Vec3 expected{10.0f, follow->height, 20.0f - (4.0f + 0.2f)};
  const Vec3 at = follow->transform().position();
  EXPECT_NEAR(at.x, expected.x, 0.05f);
  EXPECT_NEAR(at.y, expected.y, 0.05f);
  EXPECT_NEAR(at.z, expected.z, 0.05f);
  const Vec3 looking = follow->transform().forward();
  EXPECT_LT(looking.z, -0.9f) << "it looks back along the road";
  EXPECT_LT(looking.y, 0.0f) << "and a little down";
}

TEST_F(RearViewFollowTest, FollowsWhicheverVehicleThePlayerDrivesNow) {
  auto* follow = Create("RearViewCamera")->AddComponent<RearViewFollow>();
  Bus("First", Vec3{0.0f, 0.0f, 0.0f});
  Step();
  Bus("Second", Vec3{50.0f, 0.0f, 0.0f});
  Step();
  EXPECT_NEAR(follow->transform().position().x, 50.0f, 0.05f);
}

}  // namespace
