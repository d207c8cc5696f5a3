/*
 * Places colliders along +Z, asks the physics queries what a ray or an overlap volume meets, and
 * checks the answer against distances worked out by hand. A ray from the origin should meet a box
 * of side s, centred at z, after z - s/2 metres. Layer masks and the trigger setting decide which
 * colliders take part. Only the scene that moves and resizes a collider steps frames; the others
 * are queried as soon as they are built. The layer name table is checked apart, without the engine
 * fixture.
 */
#include "platform/physics/physics.h"

#include <gmock/gmock.h>

#include "physics_test_support.h"
#include "platform/physics/layers.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;
using physics_test::AddBox;

class QueryTest : public testing_support::EngineTest {
 protected:
  /// A kinematic 1 m box at z = `z`.
  GameObject* Block(const std::string& name, float z, int layer = Layers::Default) {
    GameObject* go = Create(name);
    go->layer = layer;
    go->transform().SetLocalPosition(Vec3(0.0f, 0.0f, z));
    AddBox(go, Vec3(1.0f));
    // Gravity does not pull a kinematic body, so the block stays at its z even if frames are
    // stepped.
    go->AddComponent<Rigidbody>()->isKinematic = true;
    return go;
  }
};

// The front faces lie at 1.5 m (gate), 4.5 m (near) and 9.5 m (far), so the distance alone tells
// which one was hit.
TEST_F(QueryTest, RaySeesTheNearestBodyAndLooksThroughTriggers) {
  GameObject* gate = Create("Gate");
  gate->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
  AddBox(gate, Vec3(1.0f), true);
  GameObject* far = Block("Far", 10.0f, Layers::Traffic);  // created first on purpose
  GameObject* near = Block("Near", 5.0f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit));
  EXPECT_EQ(&hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, near->GetComponent<Rigidbody>());

  // The mask drops the near block, which is on the default layer, and the ray goes on to the one
  // behind it.
  ASSERT_TRUE(
      Physics::Raycast(Vec3(0.0f), kForward, 100.0f, LayerMask::GetMask({"Traffic"}), &hit));
  EXPECT_EQ(&hit.collider->gameObject(), far);
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), kForward, 4.0f, kAllLayers, &hit));  // too short

  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(&hit.collider->gameObject(), gate);

  // The list must be sorted by distance, not by creation: the far block is older and still comes
  // second.
  auto all = Physics::RaycastAll(Vec3(0.0f), kForward, 100.0f, kAllLayers);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0].collider->gameObject(), near);
  EXPECT_EQ(&all[1].collider->gameObject(), far);
}

// The first box spans -0.5 to 0.5 m around the ray's start. It must neither block the ray nor
// report a hit at distance 0.
TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
  Block("Around", 0.0f);
  GameObject* ahead = Block("Ahead", 6.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit));
  EXPECT_EQ(&hit.collider->gameObject(), ahead);
}

TEST_F(QueryTest, IgnoreRaycastLayerIsLeftOutByDefault) {
  Block("Hidden", 3.0f, Layers::IgnoreRaycast);
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), kForward));
  EXPECT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 10.0f, kAllLayers));
}

TEST_F(QueryTest, MovedAndResizedCollidersAreSeenAfterTheNextStep) {
  GameObject* wall = Create("Wall");  // static
  wall->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
  auto* box = AddBox(wall, Vec3(1.0f));
  RaycastHit hit;
  // No frame has been stepped yet, so a query must find a collider that was only just added.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  wall->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 8.0f));
  // The new front face is at 8 - 3/2 = 6.5 m. The move alone would give 7.5 m and the new size
  // alone 3.5 m, so the distance proves that both arrived.
  box->size = Vec3(3.0f);
  StepFrames(2);
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapsListCollidersInCreationOrder) {
  GameObject* a = Block("A", 0.0f);
  GameObject* b = Block("B", 2.0f, Layers::Traffic);
  Block("Away", 20.0f);
  GameObject* zone = Create("Zone");
  zone->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
  AddBox(zone, Vec3(1.0f), true);

  // The sphere spans z = 0 to 2. It cuts A (up to 0.5) and B (from 1.5), and also the trigger zone
  // between them, which counts only when triggers are asked for.
  auto found = Physics::OverlapSphere(Vec3(0.0f, 0.0f, 1.0f), 1.0f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(&found[0]->gameObject(), a);
  EXPECT_EQ(&found[1]->gameObject(), b);
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0.0f, 0.0f, 1.0f), 1.0f, kAllLayers,
                                   QueryTriggerInteraction::Collide)
                .size(),
            3u);

  // The box is long enough in z to reach both blocks, so it is the mask that leaves A out.
  auto traffic = Physics::OverlapBox(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.4f, 0.4f, 2.0f), kIdentity,
                                     LayerMask::GetMask({"Traffic"}));
  ASSERT_EQ(traffic.size(), 1u);
  EXPECT_EQ(&traffic[0]->gameObject(), b);
  // Turned across the line of blocks the thin box misses both.
  EXPECT_TRUE(
      Physics::OverlapBox(Vec3(3.0f, 0.0f, 1.0f), Vec3(0.4f, 0.4f, 2.0f), Euler(0.0f, 90.0f, 0.0f))
          .empty());
}

struct ShapeCase {
  const char* name;
  ShapeDesc::Kind kind;
  // Axis of the capsule: 0 is X, 1 is Y, 2 is Z. Spheres do not use it.
  int direction;
  Vec3 scale;
  float expected;  // distance from the origin along +Z; < 0: no hit
};

// The parameter interface is mixed in because QueryTest already brings the test base class;
// TestWithParam would add a second one.
class RayShapeTest : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapeTest, HitsTheSurfaceOfEachShape) {
  const ShapeCase& c = GetParam();
  GameObject* go = Create("Shape");
  go->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
  go->transform().SetLocalScale(c.scale);
  if (c.kind == ShapeDesc::Kind::Sphere) {
    go->AddComponent<SphereCollider>()->radius = 0.5f;
  } else {
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height is measured end to end, caps included: laid along the ray it reaches 2 m from the
    // centre, to z = 3.
    capsule->height = 4.0f;
    capsule->direction = c.direction;
  }
  RaycastHit hit;
  bool found = Physics::Raycast(Vec3(0.0f), kForward, 100.0f, kAllLayers, &hit);
  ASSERT_EQ(found, c.expected >= 0.0f);
  if (found) {
    EXPECT_NEAR(hit.distance, c.expected, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
  // From inside the shape the ray sees nothing of it.
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f, 0.0f, 5.0f), kForward, 100.0f, kAllLayers, &hit));
}

// With the centre at 5 m, a radius of 0.5 gives 4.5. The scaled sphere reaches 0.5 * 4 = 2 m
// towards the ray, which gives 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(ShapeCase{"Sphere", ShapeDesc::Kind::Sphere, 1, Vec3(1.0f), 4.5f},
                      ShapeCase{"ScaledSphere", ShapeDesc::Kind::Sphere, 1, Vec3(1, 1, 4), 3.0f},
                      ShapeCase{"UprightCapsule", ShapeDesc::Kind::Capsule, 1, Vec3(1.0f), 4.5f},
                      ShapeCase{"CapsuleAlongTheRay", ShapeDesc::Kind::Capsule, 2, Vec3(1.0f),
                                3.0f},
                      ShapeCase{"CapsuleAcross", ShapeDesc::Kind::Capsule, 0, Vec3(1.0f), 4.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LayerTableTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Building"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 13);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // An unknown name adds no bit to the mask; shifting by its index of -1 would be undefined. The
  // result is 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Building", "Nowhere"}), (1 << 0) | (1 << 8));
}

}  // namespace
