/*
 * Checks the switch between a passenger that walks and animates and one whose limbs fall loose.
 * The switch moves several things together: the limb bodies stop being kinematic and their
 * colliders come on, while the animator and the walking component go off; SetRagdollEnabled(false)
 * puts it all back. Hits are handed straight to OnCollisionEnter, so the tests cover the reaction
 * to the tag and not the physics contact.
 */
#include "world/ragdoll_on_collision.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "support/engine_fixture.h"

namespace {

using game::RagdollOnCollision;
using platform::Vec3;

/// Stands in for the figure's walking component.
class Walking : public platform::Behaviour {};

/// A road and a waiting passenger: an animator and a walking component on
/// the figure, two limbs with boxes on bodies.
class RagdollOnCollisionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    platform::GameObject* road = Create("Road");
    road->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
    road->AddComponent<platform::BoxCollider>()->size = Vec3{200.0f, 1.0f, 200.0f};
    engine().BeginBuild();
    figure = Create("Passenger");
    figure->tag = "Passenger";
    animator = figure->AddComponent<platform::Animator>();
    walking = figure->AddComponent<Walking>();
    for (auto [name, height] : {std::pair{"Torso", 1.2f}, std::pair{"Legs", 0.45f}}) {
      platform::GameObject* limb = Create(name, &figure->transform());
      limb->transform().SetLocalPosition(Vec3{0.0f, height, 0.0f});
      limb->AddComponent<platform::BoxCollider>()->size = Vec3{0.4f, 0.6f, 0.25f};
      // Nothing here makes the bodies kinematic or turns the boxes off; the held state the tests
      // expect at the start is the component's doing.
      limb->AddComponent<platform::Rigidbody>()->mass = 10.0f;
    }
    ragdoll = figure->AddComponent<RagdollOnCollision>();
    ragdoll->passenger = walking;
    engine().EndBuild();
    Step();
  }

  // Fills in only the collision's gameObject, so the handler has to decide by the other object and
  // can't count on contact details.
  void Hit(const char* tag) {
    platform::GameObject* other = Create(std::string(tag) + "Hit");
    other->tag = tag;
    platform::Collision collision;
    collision.gameObject = other;
    ragdoll->OnCollisionEnter(collision);
  }

  void ExpectRagdoll(bool on) {
    EXPECT_EQ(ragdoll->ragdollActive, on);
    for (const auto& b : ragdoll->ragdollBodies) EXPECT_EQ(b->isKinematic, !on);
    for (const auto& c : ragdoll->ragdollColliders) EXPECT_EQ(c->enabled(), on);
    EXPECT_EQ(walking->enabled(), !on);
    EXPECT_EQ(animator->enabled(), !on);
  }

  platform::GameObject* figure = nullptr;
  platform::Animator* animator = nullptr;
  Walking* walking = nullptr;
  RagdollOnCollision* ragdoll = nullptr;
};

TEST_F(RagdollOnCollisionTest, TheFigureStartsWithTheRagdollOffAndItsLimbsHeld) {
  EXPECT_EQ(ragdoll->ragdollBodies.size(), 2u);
  EXPECT_EQ(ragdoll->ragdollColliders.size(), 2u);
  EXPECT_EQ(ragdoll->animator.get(), animator);
  ExpectRagdoll(false);
  StepFor(1.0);
  // Loose limbs would have dropped during this second; a kinematic torso stays at its built height
  // of 1.2.
  EXPECT_NEAR(figure->transform().Find("Torso")->position().y, 1.2f, 1e-4f);
}

TEST_F(RagdollOnCollisionTest, ThePlayersHitSwitchesTheRagdollOnAndTheLimbsFall) {
  Hit("TrafficCar");
  ExpectRagdoll(false);
  // The log is still free of the word, so the match further down must come from the player's hit.
  EXPECT_FALSE(LogContains("Player"));

  Hit("Player");
  ExpectRagdoll(true);
  EXPECT_TRUE(LogContains("Player"));
  StepFor(1.5);
  EXPECT_LT(figure->transform().Find("Torso")->position().y, 1.0f);
  EXPECT_TRUE(figure->activeSelf());

  ragdoll->SetRagdollEnabled(false);
  ExpectRagdoll(false);
}

}  // namespace
