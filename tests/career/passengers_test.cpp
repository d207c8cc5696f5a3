/*
 * Tests the walking figures at the roadside: they loop over waypoints, stop for vehicles close in
 * front of them and fall as ragdolls when one hits them. MakeWalker builds a figure with its own
 * box and two limbs, whose colliders stay triggers until the fall. The sight tests put standing
 * vehicles around it, while the ragdoll fixture adds a road and drives a car into its back.
 * Results are read from the animator's walking flag, the log, the positions and the state of
 * colliders and bodies.
 */
#include "career/passengers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/passenger_collision_handler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "support/engine_fixture.h"

namespace {

using game::Passengers;
using platform::Vec3;

constexpr const char* kBlockedLog = "Player in sight. Stopping movement.";

class WalkerTest : public testing_support::EngineTest {
 protected:
  /// A figure at `position` facing +Z: its own box (reaching above the eye
  /// height of its sight ray) on a kinematic body, and two limbs with kinematic
  /// bodies of their own.
  Passengers* MakeWalker(Vec3 position, const std::vector<Vec3>& waypoints) {
    // Everything up to EndBuild is one batch, so the walker has its limbs, bodies and waypoints
    // when the build ends. The limbs it collects depend on that.
    engine().BeginBuild();
    platform::GameObject* root = Create("Walker");
    root->tag = "Passenger";
    root->transform().SetPosition(position);
    auto* animator = root->AddComponent<platform::Animator>();
    animator->runtimeAnimatorController = std::make_shared<platform::AnimatorController>();
    animator->runtimeAnimatorController->AddBool(Passengers::kWalkingParameter);
    animator->runtimeAnimatorController->AddState("Idle");
    auto* box = root->AddComponent<platform::BoxCollider>();
    box->center = Vec3{0.0f, 1.2f, 0.0f};
    box->size = Vec3{0.6f, 2.4f, 0.4f};
    root->AddComponent<platform::Rigidbody>()->isKinematic = true;
    // A test may build several walkers; the list holds the limbs of the newest one only.
    limbs.clear();
    AddLimb(*root, "Torso", 1.3f, Vec3{0.4f, 0.6f, 0.3f});
    AddLimb(*root, "Legs", 0.25f, Vec3{0.35f, 0.5f, 0.3f});
    auto* walker = root->AddComponent<Passengers>();
    for (const Vec3& at : waypoints) {
      platform::GameObject* point = Create("Waypoint");
      point->transform().SetPosition(at);
      walker->targetWaypoints.emplace_back(&point->transform());
    }
    engine().EndBuild();
    return walker;
  }

  // Limbs are children of the figure and follow it while kinematic. Torso and legs lie within the
  // height of the figure's own box, which reaches from 0 to 2.4.
  void AddLimb(platform::GameObject& root, const char* name, float height, Vec3 size) {
    platform::GameObject* limb = Create(name, &root.transform());
    limb->transform().SetLocalPosition(Vec3{0.0f, height, 0.0f});
    limb->AddComponent<platform::BoxCollider>()->size = size;
    limb->AddComponent<platform::Rigidbody>()->isKinematic = true;
    limbs.push_back(limb);
  }

  /// A standing vehicle: a static box 2.5 wide, 3 high and 2 deep standing on the road at `center`.
  platform::GameObject* MakeVehicle(const std::string& tag, Vec3 center) {
    platform::GameObject* car = Create(tag + "Vehicle");
    car->tag = tag;
    car->transform().SetPosition(center);
    auto* box = car->AddComponent<platform::BoxCollider>();
    box->center = Vec3{0.0f, 1.5f, 0.0f};
    box->size = Vec3{2.5f, 3.0f, 2.0f};
    return car;
  }

  // Reads the animator's flag rather than the walker's own state; the walker must have an animator
  // with a controller.
  static bool Walking(const Passengers& walker) {
    return walker.GetComponent<platform::Animator>()->GetBool(Passengers::kWalkingParameter);
  }

  std::vector<platform::GameObject*> limbs;
};

TEST_F(WalkerTest, AVehicleRightInFrontStopsTheFigure) {
  struct Case {
    const char* what;
    const char* tag;
    Vec3 center;  // the vehicle's box is 2 deep along Z and 2.5 wide along X
    bool stops;
  };
  const Case cases[] = {
      {"bus 3 ahead", "Player", Vec3{0.0f, 0.0f, 4.0f}, true},
      {"traffic car 3 ahead", "TrafficCar", Vec3{0.0f, 0.0f, 4.0f}, true},
      {"bus 5 ahead", "Player", Vec3{0.0f, 0.0f, 6.0f}, false},
      {"bus beside", "Player", Vec3{3.0f, 0.0f, 0.0f}, false},
      {"bus behind", "Player", Vec3{0.0f, 0.0f, -4.0f}, false},
      {"wall 3 ahead", "Untagged", Vec3{0.0f, 0.0f, 4.0f}, false},
  };
  // A vehicle is 2 deep, so a centre at z 4 puts its near face 3 ahead and one at z 6 puts it 5
  // ahead. Distance, direction and tag all count: a wall at 3, or a bus beside or behind, doesn't
  // stop the figure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, or the message of an earlier blocked case would still be found.
    platform::Log::ClearCapture();
    Passengers* walker = MakeWalker(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}});
    platform::GameObject* vehicle = MakeVehicle(c.tag, c.center);
    StepFor(0.2);

    const float walked = walker->transform().position().z;
    if (c.stops) {
      // Exactly 0: the vehicle is seen before the first step is taken.
      EXPECT_FLOAT_EQ(walked, 0.0f);
      EXPECT_FALSE(Walking(*walker));
      EXPECT_TRUE(walker->idle);
      EXPECT_TRUE(LogContains(kBlockedLog));
    } else {
      // The allowance is one frame's walk.
      EXPECT_NEAR(walked, 3.0f * 0.2f, 3.0f * frameTime);
      EXPECT_TRUE(Walking(*walker));
      EXPECT_FALSE(LogContains(kBlockedLog));
    }
    // Both go at once, so that neither stands in the next figure's sight.
    platform::DestroyImmediate(&walker->gameObject());
    platform::DestroyImmediate(vehicle);
    Step();
  }
}

TEST_F(WalkerTest, TheFigureWalksOnOnceTheBusHasGone) {
  Passengers* walker = MakeWalker(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}});
  platform::GameObject* bus = MakeVehicle("Player", Vec3{0.0f, 0.0f, 3.0f});
  StepFor(1.0);
  EXPECT_FLOAT_EQ(walker->transform().position().z, 0.0f);
  EXPECT_FALSE(Walking(*walker));

  platform::Destroy(bus);
  // Half a second at 3 per second is 1.5 units: the figure sets off again by itself, with almost
  // no delay.
  StepFor(0.5);
  EXPECT_TRUE(Walking(*walker));
  EXPECT_FALSE(walker->idle);
  EXPECT_NEAR(walker->transform().position().z, 1.5f, 0.1f);
}

TEST_F(WalkerTest, TheLoopRepeatsAndTheFigureTurnsTowardsEachWaypoint) {
  Passengers* walker = MakeWalker(Vec3{0.0f}, {Vec3{3.0f, 0.0f, 0.0f}, Vec3{0.0f}});
  StepFor(1.0);  // 3 per second: within 0.1 of the first waypoint after 0.97 s
  EXPECT_EQ(walker->currentWaypointIndex, 1);
  // Turned at once to face the way back.
  EXPECT_NEAR(walker->transform().forward().x, -1.0f, 1e-3f);
  StepFor(0.95);
  EXPECT_EQ(walker->currentWaypointIndex, 0);
  EXPECT_LT(glm::distance(walker->transform().position(), Vec3{0.0f}), 0.25f);
  // Half a second back towards the first waypoint is about 1.5 units, so x above 1 shows that a
  // second lap has begun.
  StepFor(0.5);
  EXPECT_GT(walker->transform().position().x, 1.0f);
}

TEST_F(WalkerTest, WithASingleWaypointTheFigureStaysOnIt) {
  Passengers* walker = MakeWalker(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 3.0f}});
  // The waypoint is reached after about 1 s and is then its own successor. The rest of the time
  // shows that the figure neither overshoots nor drifts.
  StepFor(3.0);
  EXPECT_NEAR(glm::distance(walker->transform().position(), Vec3{0.0f, 0.0f, 3.0f}), 0.0f, 1e-3f);
  EXPECT_EQ(walker->currentWaypointIndex, 0);
  StepFor(1.0);
  EXPECT_NEAR(glm::distance(walker->transform().position(), Vec3{0.0f, 0.0f, 3.0f}), 0.0f, 1e-3f);
}

TEST_F(WalkerTest, LimbsAreTriggersWhileTheFigureWalks) {
  Passengers* walker = MakeWalker(Vec3{0.0f}, {});
  // Two parts for two limbs: the figure's own box is not among them and stays solid. No step is
  // run, so this holds as soon as the figure is built.
  ASSERT_EQ(walker->ragdolParts.size(), 2u);
  for (const auto& part : walker->ragdolParts) EXPECT_TRUE(part->isTrigger);
  EXPECT_FALSE(walker->GetComponent<platform::BoxCollider>()->isTrigger);
}

class RagdollTest : public WalkerTest {
 protected:
  /// A road under the figure and a vehicle driving into it from behind.
  platform::GameObject* DriveInto(const std::string& tag) {
    platform::GameObject* road = Create("Road");
    // Half the road's thickness below zero, which puts its surface at y 0.
    road->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
    road->AddComponent<platform::BoxCollider>()->size = Vec3{40.0f, 1.0f, 40.0f};

    engine().BeginBuild();
    platform::GameObject* car = Create("Car");
    car->tag = tag;
    // The car's front is at z -3 and the figure's back at -0.2, a gap of 2.8. At 6 per second a
    // standing figure is hit after about 0.47 s; one walking away at 3 per second after about 0.93
    // s.
    car->transform().SetPosition(Vec3{0.0f, 0.0f, -4.0f});
    auto* box = car->AddComponent<platform::BoxCollider>();
    box->center = Vec3{0.0f, 1.0f, 0.0f};
    box->size = Vec3{2.0f, 1.6f, 2.0f};
    auto* body = car->AddComponent<platform::Rigidbody>();
    // The box starts 0.2 above the road. Without gravity the car keeps that height and doesn't
    // scrape along the surface.
    body->useGravity = false;
    body->mass = 2000.0f;
    car->AddComponent<game::PassengerCollisionHandler>();
    engine().EndBuild();
    body->SetVelocity(Vec3{0.0f, 0.0f, 6.0f});
    return car;
  }
};

TEST_F(RagdollTest, AHitVehicleMakesTheFigureFallAsARagdoll) {
  Passengers* walker = MakeWalker(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 30.0f}});
  DriveInto("Player");
  StepFor(1.5);

  // Everything below depends on the fall, so the test ends here if it didn't happen.
  ASSERT_TRUE(walker->isRagdoll);
  EXPECT_FALSE(walker->GetComponent<platform::Animator>()->enabled());
  EXPECT_FALSE(walker->GetComponent<platform::BoxCollider>()->enabled());
  // With its box disabled nothing would hold the root up, so gravity has to stay off or it would
  // drop through the road.
  EXPECT_FALSE(walker->GetComponent<platform::Rigidbody>()->useGravity);
  for (const auto& part : walker->ragdolParts) {
    // Solid and no longer kinematic: the limbs now fall by themselves and come to rest on the
    // road.
    EXPECT_FALSE(part->isTrigger);
    EXPECT_FALSE(part->attachedRigidbody()->isKinematic);
  }

  // The limbs come down onto the road; the figure itself walks no further.
  const Vec3 rootAt = walker->transform().position();
  StepFor(3.0);
  // The thinnest half-extent of either limb is 0.15, so even one lying flat has its centre above
  // 0.1.
  for (platform::GameObject* limb : limbs) {
    SCOPED_TRACE(limb->name);
    EXPECT_GT(limb->transform().position().y, 0.1f);  // resting on the road, not through it
  }
  // The torso started at 1.3; below 1.0 it has really come down.
  EXPECT_LT(limbs[0]->transform().position().y, 1.0f);
  EXPECT_EQ(walker->transform().position(), rootAt);
}

TEST_F(RagdollTest, OnlyWalkersTaggedPassengerFall) {
  // Tagged otherwise: the hit is ignored.
  Passengers* walker = MakeWalker(Vec3{0.0f}, {});
  // Changed after the build: the tag has to be looked at when the hit happens. The 1.5 s that
  // follow leave ample time for the contact.
  walker->gameObject().tag = "Untagged";
  DriveInto("Player");
  StepFor(1.5);
  EXPECT_FALSE(walker->isRagdoll);
  EXPECT_TRUE(walker->GetComponent<platform::Animator>()->enabled());
}

}  // namespace
