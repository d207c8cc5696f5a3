#include "world/tree_fall.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {

using platform::Vec3;

/// A road and a street tree as the city plants them: a trunk on a kinematic
/// body whose weight sits up in the crown.
class TreeFallTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    platform::GameObject* road = Create("Road");
    road->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
    road->AddComponent<platform::BoxCollider>()->size = Vec3{200.0f, 1.0f, 200.0f};
    engine().BeginBuild();
    platform::GameObject* go = Create("Tree");
    auto* trunk = go->AddComponent<platform::CapsuleCollider>();
    trunk->center = Vec3{0.0f, 1.3f, 0.0f};
    trunk->radius = 0.2f;
    trunk->height = 2.6f;
    auto* body = go->AddComponent<platform::Rigidbody>();
    body->isKinematic = true;
    body->mass = 300.0f;
    body->SetCenterOfMass(Vec3{0.0f, 3.0f, 0.0f});
    tree = go->AddComponent<game::TreeFall>();
    engine().EndBuild();
    treeObject = go;
  }

  /// A heavy vehicle driving at the tree along +Z from 6 behind it.
  platform::GameObject* DriveAt(const std::string& tag) {
    engine().BeginBuild();
    platform::GameObject* car = Create(tag);
    car->tag = tag;
    car->transform().SetPosition(Vec3{0.0f, 0.0f, -6.0f});
    auto* box = car->AddComponent<platform::BoxCollider>();
    box->center = Vec3{0.0f, 1.3f, 0.0f};
    box->size = Vec3{2.4f, 2.2f, 4.0f};
    auto* body = car->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    body->mass = 12000.0f;
    engine().EndBuild();
    body->SetVelocity(Vec3{0.0f, 0.0f, 8.0f});
    return car;
  }

  game::TreeFall* tree = nullptr;
  platform::Ref<platform::GameObject> treeObject;
};

TEST_F(TreeFallTest, ThePlayersHitTopplesTheTreeAndItIsRemovedLater) {
  DriveAt("Player");
  double hitAt = 0.0;
  for (int i = 0; i < 100 && !tree->hasFallen; ++i) {
    Step();
    hitAt = platform::Time::time;
  }
  ASSERT_TRUE(tree->hasFallen);
  EXPECT_FALSE(treeObject->GetComponent<platform::Rigidbody>()->isKinematic);
  StepFor(2.0);
  // Knocked over: its trunk no longer stands upright.
  EXPECT_LT(treeObject->transform().up().y, 0.7f);

  // Hit again while it lies there: the removal still counts from the first hit.
  DriveAt("Player");
  while (platform::Time::time < hitAt + tree->destroyDelay - 0.1) Step();
  EXPECT_TRUE(treeObject);
  StepFor(0.2);
  EXPECT_FALSE(treeObject);
}

TEST_F(TreeFallTest, OtherVehiclesLeaveTheTreeStanding) {
  DriveAt("TrafficCar");
  StepFor(2.0);
  EXPECT_FALSE(tree->hasFallen);
  EXPECT_TRUE(treeObject->GetComponent<platform::Rigidbody>()->isKinematic);
  EXPECT_NEAR(treeObject->transform().up().y, 1.0f, 1e-4f);
}

}  // namespace
