/*
 * Plays short scenes on a flat road at 0.02 s a frame and checks how a pedestrian walks, stops,
 * takes fright and falls. Three reactions are kept apart: a tagged vehicle close ahead makes it
 * idle, one inside the scare sphere freezes it with the crying sign on, and a hit by the player
 * turns it into a ragdoll that is removed later. MakePedestrian builds the figure, MakeVehicle a
 * standing obstacle and DriveAt a moving one; some tests shrink the scare sphere to single out one
 * reaction. Walking speed is 3 a second, or 0.06 a frame.
 */
#include "world/pedestrian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "support/engine_fixture.h"

namespace {

using game::Pedestrian;
using platform::Vec3;

/// A road, and figures built as the city builds its pedestrians: a solid
/// capsule and a scare sphere of 2.5 on a light body without gravity, two
/// limbs on kinematic bodies (built as triggers), and a crying sign.
class PedestrianTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    platform::GameObject* road = Create("Road");
    road->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
    road->AddComponent<platform::BoxCollider>()->size = Vec3{200.0f, 1.0f, 200.0f};
  }

  // Assembles everything inside one build bracket and adds the Pedestrian after the colliders,
  // limbs and animator it works with, so they are already there. The waypoint objects aren't
  // children of the figure, so they neither move with it nor go when it is destroyed.
  Pedestrian* MakePedestrian(Vec3 position, const std::vector<Vec3>& waypoints) {
    engine().BeginBuild();
    platform::GameObject* root = Create("Pedestrian");
    root->layer = platform::Layers::Pedestrian;
    root->transform().SetPosition(position);
    auto* animator = root->AddComponent<platform::Animator>();
    animator->runtimeAnimatorController = std::make_shared<platform::AnimatorController>();
    animator->runtimeAnimatorController->AddBool(Pedestrian::kWalkingParameter);
    animator->runtimeAnimatorController->AddBool(Pedestrian::kScaredParameter);
    animator->runtimeAnimatorController->AddState("Idle");
    auto* capsule = root->AddComponent<platform::CapsuleCollider>();
    capsule->center = Vec3{0.0f, 0.9f, 0.0f};
    capsule->radius = 0.35f;
    capsule->height = 1.7f;
    auto* scare = root->AddComponent<platform::SphereCollider>();
    scare->isTrigger = true;
    scare->center = Vec3{0.0f, 1.0f, 0.0f};
    scare->radius = 2.5f;
    auto* body = root->AddComponent<platform::Rigidbody>();
    body->mass = 70.0f;
    body->useGravity = false;
    body->constraints = platform::Rigidbody::FreezeRotation;
    // The boxes are 0.6 high, so the torso spans 0.9 to 1.5 and the legs 0.15 to 0.75 above the
    // road; a fall shows clearly in the torso's height.
    for (auto [name, height] : {std::pair{"Torso", 1.2f}, std::pair{"Legs", 0.45f}}) {
      platform::GameObject* limb = Create(name, &root->transform());
      limb->layer = platform::Layers::Ragdoll;
      limb->transform().SetLocalPosition(Vec3{0.0f, height, 0.0f});
      auto* box = limb->AddComponent<platform::BoxCollider>();
      box->size = Vec3{0.4f, 0.6f, 0.25f};
      box->isTrigger = true;
      auto* limbBody = limb->AddComponent<platform::Rigidbody>();
      limbBody->isKinematic = true;
      limbBody->mass = 10.0f;
    }
    platform::GameObject* crying = Create("Crying", &root->transform());
    crying->SetActive(false);
    auto* pedestrian = root->AddComponent<Pedestrian>();
    pedestrian->Crying = crying;
    for (const Vec3& at : waypoints) {
      platform::GameObject* point = Create("Waypoint");
      point->transform().SetPosition(at);
      pedestrian->targetWaypoints.emplace_back(&point->transform());
    }
    engine().EndBuild();
    return pedestrian;
  }

  /// A standing vehicle: a kinematic box 2.5 wide, 3 high and 2 deep on the road at `center`.
  platform::GameObject* MakeVehicle(const std::string& tag, Vec3 center) {
    platform::GameObject* car = Create(tag + "Vehicle");
    car->tag = tag;
    car->transform().SetPosition(center);
    auto* box = car->AddComponent<platform::BoxCollider>();
    // Half the height of 3, so the box stands on the road. With a depth of 2, its near face is 1
    // closer than the given centre.
    box->center = Vec3{0.0f, 1.5f, 0.0f};
    box->size = Vec3{2.5f, 3.0f, 2.0f};
    car->AddComponent<platform::Rigidbody>()->isKinematic = true;
    return car;
  }

  /// A heavy vehicle driving at the figure along +Z from 6 behind it.
  platform::GameObject* DriveAt(const std::string& tag, Vec3 figure) {
    engine().BeginBuild();
    platform::GameObject* car = Create(tag + "Driver");
    car->tag = tag;
    // The front of the 4 deep box starts 4 behind the figure, leaving 4 - 0.35 = 3.65 to the
    // capsule: about 0.46 s at 8 a second if the figure stands still.
    car->transform().SetPosition(figure - Vec3{0.0f, 0.0f, 6.0f});
    auto* box = car->AddComponent<platform::BoxCollider>();
    // Spans 0.2 to 2.4 in height, so with gravity off the box clears the road and isn't slowed by
    // it.
    box->center = Vec3{0.0f, 1.3f, 0.0f};
    box->size = Vec3{2.4f, 2.2f, 4.0f};
    auto* body = car->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    body->mass = 12000.0f;
    engine().EndBuild();
    body->SetVelocity(Vec3{0.0f, 0.0f, 8.0f});
    return car;
  }

  static bool Bool(const Pedestrian& p, const char* name) {
    return p.GetComponent<platform::Animator>()->GetBool(name);
  }
  static float Z(const Pedestrian& p) { return p.transform().position().z; }
};

TEST_F(PedestrianTest, SettingUpMakesTheLimbsSolidAndStartsTheWalk) {
  Pedestrian* p = MakePedestrian(Vec3{0.0f}, {});
  // The capsule and the scare sphere on the root plus the two limb boxes. Because the list holds
  // the root's own colliders too, the loops over it skip the figure's own object.
  EXPECT_EQ(p->ragdollColliders.size(), 4u);
  for (const auto& c : p->ragdollColliders) {
    if (&c->gameObject() == &p->gameObject()) continue;
    EXPECT_FALSE(c->isTrigger);
  }
  EXPECT_TRUE(p->GetComponent<platform::SphereCollider>()->isTrigger);
  EXPECT_TRUE(p->moving);
  EXPECT_TRUE(Bool(*p, Pedestrian::kWalkingParameter));
  // Without waypoints it stands where it is, the walk flag still set.
  StepFor(0.5);
  EXPECT_FLOAT_EQ(Z(*p), 0.0f);
  EXPECT_TRUE(Bool(*p, Pedestrian::kWalkingParameter));
}

// The figure faces +Z; the vehicles face it across the road, at chest height.
TEST_F(PedestrianTest, AVehicleWithinFourUnitsAheadStopsTheFigure) {
  struct Case {
    const char* what;
    const char* tag;
    Vec3 at;
    bool stops;
  };
  // The figure looks 1 up from x = -6; the scare volume is kept out of reach by
  // walking far from the vehicles' sides.
  const Case cases[] = {
      {"bus 3 ahead", "Player", Vec3{0.0f, 0.0f, 4.0f}, true},
      {"traffic car 3 ahead", "TrafficCar", Vec3{0.0f, 0.0f, 4.0f}, true},
      {"bus 5 ahead", "Player", Vec3{0.0f, 0.0f, 6.0f}, false},
      {"bus beside", "Player", Vec3{3.5f, 0.0f, 0.0f}, false},
      {"bus behind", "Player", Vec3{0.0f, 0.0f, -4.0f}, false},
      {"wall 3 ahead", "Untagged", Vec3{0.0f, 0.0f, 4.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pedestrian* p = MakePedestrian(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}});
    // With the built radius of 2.5, the bus beside, whose near side is at 3.5 - 1.25 = 2.25, would
    // freeze the figure; at 0.5 only the look ahead can stop it.
    p->GetComponent<platform::SphereCollider>()->radius = 0.5f;
    platform::GameObject* vehicle = MakeVehicle(c.tag, c.at);
    // The bus at 6 has its near face at 5. After 0.2 s the figure has walked 0.6, so 4.4 remain
    // and it is still outside the limit of 4.
    StepFor(0.2);
    if (c.stops) {
      EXPECT_FLOAT_EQ(Z(*p), 0.0f);
      EXPECT_FALSE(Bool(*p, Pedestrian::kWalkingParameter));
      EXPECT_TRUE(p->idle);
    } else {
      EXPECT_NEAR(Z(*p), 3.0f * 0.2f, 3.0f * frameTime);
      EXPECT_TRUE(Bool(*p, Pedestrian::kWalkingParameter));
    }
    platform::DestroyImmediate(&p->gameObject());
    platform::DestroyImmediate(vehicle);
    Step();
  }
}

TEST_F(PedestrianTest, TheFigureWalksOnInTheFrameAfterTheCarHasGone) {
  Pedestrian* p = MakePedestrian(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}});
  p->GetComponent<platform::SphereCollider>()->radius = 0.5f;
  platform::GameObject* car = MakeVehicle("TrafficCar", Vec3{0.0f, 0.0f, 3.5f});
  StepFor(1.0);
  ASSERT_FLOAT_EQ(Z(*p), 0.0f);
  platform::DestroyImmediate(car);
  Step();
  EXPECT_TRUE(Bool(*p, Pedestrian::kWalkingParameter));
  EXPECT_FALSE(p->idle);
  // One frame's walk is 3 * 0.02 = 0.06, so the figure moves in the very frame that finds the way
  // clear.
  EXPECT_NEAR(Z(*p), 3.0f * frameTime, 1e-4f);
}

TEST_F(PedestrianTest, TheLoopWrapsAndASingleWaypointIsKeptAsTheTarget) {
  Pedestrian* loop = MakePedestrian(Vec3{0.0f}, {Vec3{3.0f, 0.0f, 0.0f}, Vec3{0.0f}});
  StepFor(1.0);  // 3 a second: within 0.1 of the first waypoint after 0.97 s
  EXPECT_EQ(loop->currentWaypointIndex, 1);
  // The way back is about as long, so the index wraps to 0 shortly before 2 s and the figure has
  // hardly left the origin again.
  StepFor(1.0);
  EXPECT_EQ(loop->currentWaypointIndex, 0);
  EXPECT_LT(glm::length(loop->transform().position()), 0.35f);
  // It turns towards where it walks, smoothly.
  StepFor(0.6);
  EXPECT_GT(loop->transform().forward().x, 0.7f);
  platform::DestroyImmediate(&loop->gameObject());

  Pedestrian* single = MakePedestrian(Vec3{10.0f, 0.0f, 0.0f}, {Vec3{10.0f, 0.0f, 3.0f}});
  // It arrives after about 1 s; the other 2 show that it neither runs past the point nor drifts
  // off it.
  StepFor(3.0);
  EXPECT_NEAR(glm::distance(single->transform().position(), Vec3{10.0f, 0.0f, 3.0f}), 0.0f, 1e-3f);
  EXPECT_EQ(single->currentWaypointIndex, 0);
  EXPECT_TRUE(Bool(*single, Pedestrian::kWalkingParameter));
}

TEST_F(PedestrianTest, AVehicleInTheScareVolumeFreezesTheFigureUntilItLeaves) {
  for (const char* tag : {"Player", "TrafficCar"}) {
    SCOPED_TRACE(tag);
    Pedestrian* p = MakePedestrian(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}});
    StepFor(0.1);
    // Beside the figure, out of its sight but within 2.5 of it.
    platform::GameObject* vehicle = MakeVehicle(tag, Vec3{2.5f, 0.0f, 0.5f});
    // The vehicle's near side is at 2.5 - 1.25 = 1.25, well inside the scare sphere. The frozen
    // position is read only after these frames, once the contact has been noticed.
    StepFor(0.3);
    const float frozen = Z(*p);
    EXPECT_FALSE(p->moving);
    EXPECT_TRUE(Bool(*p, Pedestrian::kScaredParameter));
    EXPECT_FALSE(Bool(*p, Pedestrian::kWalkingParameter));
    EXPECT_TRUE(p->Crying->activeSelf());
    StepFor(0.5);
    EXPECT_FLOAT_EQ(Z(*p), frozen);

    vehicle->transform().SetPosition(Vec3{30.0f, 0.0f, 0.0f});
    StepFor(0.1);
    EXPECT_TRUE(p->moving);
    EXPECT_FALSE(Bool(*p, Pedestrian::kScaredParameter));
    EXPECT_FALSE(p->Crying->activeSelf());
    StepFor(0.3);
    // Walking for 0.3 s covers about 0.9, so 0.5 leaves room for the frames it takes to get going.
    EXPECT_GT(Z(*p), frozen + 0.5f);
    EXPECT_TRUE(Bool(*p, Pedestrian::kWalkingParameter));
    platform::DestroyImmediate(&p->gameObject());
    platform::DestroyImmediate(vehicle);
    Step();
  }
}

TEST_F(PedestrianTest, ThePlayersHitLetsTheFigureFallAndRemovesItFiveSecondsLater) {
  Pedestrian* p = MakePedestrian(Vec3{0.0f}, {Vec3{0.0f, 0.0f, 50.0f}, Vec3{0.0f}});
  p->GetComponent<platform::SphereCollider>()->radius = 0.5f;
  platform::Ref<platform::GameObject> figure = &p->gameObject();
  // The city walks its people with their limbs switched off.
  for (const auto& c : p->ragdollColliders) {
    if (&c->gameObject() == &p->gameObject()) continue;
    // Switched off here so that the enabled colliders and loose bodies checked after the fall can
    // only come from the change to a ragdoll.
    c->SetEnabled(false);
    c->gameObject().GetComponent<platform::Rigidbody>()->SetEnabled(false);
  }
  DriveAt("Player", Vec3{0.0f});
  bool limp = false;
  double hitAt = 0.0;
  // The figure walks away at 3, so the gap of 3.65 closes at 5 a second: about 0.73 s or 37
  // frames, well under the limit of 100.
  for (int i = 0; i < 100 && !limp; ++i) {
    Step();
    limp = p->isRagdoll;
    // Ends as the time of the frame in which the ragdoll first shows, the base for the removal
    // check below.
    hitAt = platform::Time::time;
  }
  ASSERT_TRUE(limp);
  EXPECT_TRUE(LogContains(Pedestrian::kRagdollLine));
  EXPECT_FALSE(p->GetComponent<platform::Animator>()->enabled());
  EXPECT_FALSE(p->GetComponent<platform::CapsuleCollider>()->enabled());
  // The scare volume stays a volume, not a wall round the fallen figure.
  EXPECT_TRUE(p->GetComponent<platform::SphereCollider>()->isTrigger);
  for (const auto& c : p->ragdollColliders) {
    if (&c->gameObject() == &p->gameObject()) continue;
    EXPECT_FALSE(c->isTrigger);
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(c->attachedRigidbody()->isKinematic);
  }
  const Vec3 where = p->transform().position();
  StepFor(1.0);
  // It walks no further, and its limbs come down on the road.
  EXPECT_NEAR(glm::distance(p->transform().position(), where), 0.0f, 0.05f);
  EXPECT_LT(p->transform().Find("Torso")->position().y, 1.0f);

  // A second hit does not put the removal off.
  DriveAt("Player", p->transform().position());
  const double removal = hitAt + Pedestrian::kRemoveDelay;
  while (platform::Time::time < removal - 0.1) Step();
  // The figure is looked for about 0.1 s before and after the delay has run out, counted from the
  // first hit; a delay started afresh by a later hit would keep it alive at the second look.
  EXPECT_TRUE(figure);
  StepFor(0.2);
  EXPECT_FALSE(figure);
}

TEST_F(PedestrianTest, OnlyThePlayerRunsTheFigureOver) {
  Pedestrian* p = MakePedestrian(Vec3{0.0f}, {});
  DriveAt("TrafficCar", Vec3{0.0f});
  // The car needs about 0.46 s to reach the figure, so the contact falls well within this time.
  StepFor(1.5);
  EXPECT_FALSE(p->isRagdoll);
  EXPECT_FALSE(p->removalScheduled());
}

TEST_F(PedestrianTest, AfterTheFallOnlyThePlayerStillScaresTheFigure) {
  Pedestrian* p = MakePedestrian(Vec3{0.0f}, {});
  DriveAt("Player", Vec3{0.0f});
  for (int i = 0; i < 100 && !p->isRagdoll; ++i) Step();
  ASSERT_TRUE(p->isRagdoll);
  // The vehicle that hit it has gone far away.
  for (platform::GameObject* go : platform::AllGameObjects(false)) {
    // Moved away so that it can't itself be what scares the figure below. DriveAt built the name
    // from the tag.
    if (go->name == "PlayerDriver") go->transform().SetPosition(Vec3{80.0f, 0.0f, 0.0f});
  }
  StepFor(0.1);
  const Vec3 at = p->transform().position();
  // Both vehicles get the same place, with the near side at 2.4 - 1.25 = 1.15 and so inside the
  // built radius of 2.5; only the tag can make the difference.
  platform::GameObject* car = MakeVehicle("TrafficCar", at + Vec3{2.4f, 0.0f, 0.0f});
  StepFor(0.1);
  EXPECT_FALSE(p->Crying->activeSelf());
  platform::DestroyImmediate(car);
  MakeVehicle("Player", at + Vec3{2.4f, 0.0f, 0.0f});
  StepFor(0.1);
  EXPECT_TRUE(p->Crying->activeSelf());
  EXPECT_TRUE(Bool(*p, Pedestrian::kScaredParameter));
}

}  // namespace
