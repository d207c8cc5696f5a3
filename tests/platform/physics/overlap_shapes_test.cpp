#include "platform/physics/overlap_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;

// ---------------------------------------------------------------- shape against shape

enum class Query { Sphere, Box };
enum class Target { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

struct PairCase {
  const char* name;
  Query query;
  Target target;
  Vec3 at;          // the query's centre; the target stands at the origin
  Vec3 turn;        // the query's rotation, Euler degrees
  bool overlapped;  // the geometry's answer
};

/// Query shapes as the world makes them: a sphere of radius 0.5, a sharp box of
/// half extents 0.5.
std::unique_ptr<btConvexShape> MakeQuery(Query q) {
  if (q == Query::Sphere) return std::make_unique<btSphereShape>(0.5f);
  auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  box->setMargin(0.0f);
  return box;
}

/// Targets as collider shapes are made: a 2 m box with its 4 cm margin, a
/// sphere of radius 1, capsules of radius 0.5 and 2 m between the caps' centres.
std::unique_ptr<btConvexShape> MakeTarget(Target t) {
  switch (t) {
    case Target::Box: {
      auto box = std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f));
      box->setMargin(0.04f);
      return box;
    }
    case Target::Sphere:
      return std::make_unique<btSphereShape>(1.0f);
    case Target::CapsuleX:
      return std::make_unique<btCapsuleShapeX>(0.5f, 2.0f);
    case Target::CapsuleY:
      return std::make_unique<btCapsuleShape>(0.5f, 2.0f);
    case Target::CapsuleZ:
      return std::make_unique<btCapsuleShapeZ>(0.5f, 2.0f);
  }
  return nullptr;
}

/// What Bullet's full contact test says: some contact point at or inside the surface.
struct AnyContact : public btCollisionWorld::ContactResultCallback {
  bool found = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) found = true;
    return 0;
  }
};

class OverlapPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(OverlapPairTest, AnswersAsTheContactTestDoes) {
  const PairCase& c = GetParam();
  auto query = MakeQuery(c.query);
  auto target = MakeTarget(c.target);
  const btTransform queryPose = ToBt(c.at, Euler(c.turn.x, c.turn.y, c.turn.z));
  const btTransform targetPose = btTransform::getIdentity();

  OverlapAnswer answer = TestOverlap(*query, queryPose, *target, targetPose);
  EXPECT_EQ(answer, c.overlapped ? OverlapAnswer::Yes : OverlapAnswer::No);
  // Either way round.
  EXPECT_EQ(TestOverlap(*target, targetPose, *query, queryPose), answer);

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btCollisionObject a;
  a.setCollisionShape(query.get());
  a.setWorldTransform(queryPose);
  btCollisionObject b;
  b.setCollisionShape(target.get());
  b.setWorldTransform(targetPose);
  AnyContact contact;
  world.contactPairTest(&a, &b, contact);
  EXPECT_EQ(contact.found, c.overlapped) << "Bullet's contact test";
}

constexpr float kGap = 2e-3f;  // just clear of, or just into, a surface
const Vec3 kStraight{0.0f};

INSTANTIATE_TEST_SUITE_P(
    Pairs, OverlapPairTest,
    ::testing::Values(
        // A sphere against each target: just clear, just in, deep inside.
        PairCase{"SphereClearOfBoxFace", Query::Sphere, Target::Box, Vec3(1.5f + kGap, 0, 0),
                 kStraight, false},
        PairCase{"SphereIntoBoxFace", Query::Sphere, Target::Box, Vec3(1.5f - kGap, 0, 0),
                 kStraight, true},
        PairCase{"SphereAtBoxCentre", Query::Sphere, Target::Box, Vec3(0.0f), kStraight, true},
        // Off a corner the box's margin rounds it: 0.5 m of sphere along the
        // diagonal reaches a sharp corner but not the rounded one.
        PairCase{"SphereByRoundedBoxCorner", Query::Sphere, Target::Box, Vec3(1.3f, 1.3f, 1.3f),
                 kStraight, false},
        PairCase{"SphereIntoBoxCorner", Query::Sphere, Target::Box, Vec3(1.22f, 1.22f, 1.22f),
                 kStraight, true},
        PairCase{"SphereClearOfSphere", Query::Sphere, Target::Sphere, Vec3(0, 1.5f + kGap, 0),
                 kStraight, false},
        PairCase{"SphereIntoSphere", Query::Sphere, Target::Sphere, Vec3(0, 1.5f - kGap, 0),
                 kStraight, true},
        PairCase{"SphereAtSphereCentre", Query::Sphere, Target::Sphere, Vec3(0.0f), kStraight,
                 true},
        PairCase{"SphereClearOfCapsuleCap", Query::Sphere, Target::CapsuleY,
                 Vec3(0, 2.0f + kGap, 0), kStraight, false},
        PairCase{"SphereIntoCapsuleCap", Query::Sphere, Target::CapsuleY, Vec3(0, 2.0f - kGap, 0),
                 kStraight, true},
        PairCase{"SphereBesideCapsuleX", Query::Sphere, Target::CapsuleX,
                 Vec3(0.5f, 0, 1.0f + kGap), kStraight, false},
        PairCase{"SphereOnCapsuleZAxis", Query::Sphere, Target::CapsuleZ, Vec3(0, 0, 0.7f),
                 kStraight, true},
        // A box against each target, square on and turned.
        PairCase{"BoxClearOfBox", Query::Box, Target::Box, Vec3(0, 0, 1.5f + kGap), kStraight,
                 false},
        PairCase{"BoxIntoBox", Query::Box, Target::Box, Vec3(0, 0, 1.5f - kGap), kStraight, true},
        PairCase{"BoxInsideBox", Query::Box, Target::Box, Vec3(0.1f, 0, 0), Vec3(0, 30, 0), true},
        // Turned 45 degrees the query's edge reaches 0.707 m out.
        PairCase{"TurnedBoxEdgeClear", Query::Box, Target::Box, Vec3(1.72f, 0, 0), Vec3(0, 45, 0),
                 false},
        PairCase{"TurnedBoxEdgeIn", Query::Box, Target::Box, Vec3(1.69f, 0, 0), Vec3(0, 45, 0),
                 true},
        PairCase{"BoxClearOfSphere", Query::Box, Target::Sphere, Vec3(1.5f + kGap, 0, 0), kStraight,
                 false},
        PairCase{"BoxIntoSphere", Query::Box, Target::Sphere, Vec3(1.5f - kGap, 0, 0), kStraight,
                 true},
        // The box's corner towards the sphere is 0.866 m from its centre.
        PairCase{"BoxCornerClearOfSphere", Query::Box, Target::Sphere, Vec3(1.1f, 1.1f, 1.1f),
                 kStraight, false},
        PairCase{"BoxCornerIntoSphere", Query::Box, Target::Sphere, Vec3(0.95f, 0.95f, 0.95f),
                 kStraight, true},
        PairCase{"BoxAroundSphereCentre", Query::Box, Target::Sphere, Vec3(0.2f, 0, 0), kStraight,
                 true},
        PairCase{"BoxClearOfCapsuleSide", Query::Box, Target::CapsuleY, Vec3(1.0f + kGap, 0.3f, 0),
                 kStraight, false},
        PairCase{"BoxIntoCapsuleSide", Query::Box, Target::CapsuleY, Vec3(1.0f - kGap, 0.3f, 0),
                 kStraight, true},
        PairCase{"BoxOnCapsuleSegment", Query::Box, Target::CapsuleX, Vec3(0.4f, 0, 0),
                 Vec3(10, 20, 30), true},
        PairCase{"BoxClearOfCapsuleEnd", Query::Box, Target::CapsuleZ, Vec3(0, 0, 2.5f + kGap),
                 kStraight, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(OverlapShapesTest, ShapesItDoesNotKnowAreLeftToTheContactTest) {
  btSphereShape sphere(0.5f);
  btCylinderShape cylinder(btVector3(0.5f, 1.0f, 0.5f));
  const btTransform at = btTransform::getIdentity();
  EXPECT_EQ(TestOverlap(sphere, at, cylinder, at), OverlapAnswer::Unsure);
  EXPECT_EQ(TestOverlap(cylinder, at, sphere, at), OverlapAnswer::Unsure);
}

// ---------------------------------------------------------------- the world's queries

/// A small street of every kind of collider the game makes: static solids, a
/// trigger, a kinematic body whose one collider sits off its centre of mass,
/// a dynamic body of several turned parts with a trigger of its own.
class WorldOverlapTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* kerb = Create("Kerb");
    kerb->transform().SetLocalPosition(Vec3(0.0f, -0.1f, 0.0f));
    physics_test::AddBox(kerb, Vec3(12.0f, 0.2f, 3.0f));
    GameObject* post = Create("Post");
    post->transform().SetLocalPosition(Vec3(-3.0f, 1.0f, 0.0f));
    post->AddComponent<CapsuleCollider>()->radius = 0.3f;
    GameObject* zone = Create("Zone");
    zone->transform().SetLocalPosition(Vec3(3.0f, 1.0f, 0.0f));
    zone->transform().SetLocalRotation(Euler(0.0f, 30.0f, 0.0f));
    physics_test::AddBox(zone, Vec3(2.0f, 2.0f, 1.0f), true);

    GameObject* tree = Create("Tree");
    tree->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
    tree->transform().SetLocalScale(Vec3(1.5f));
    auto* trunk = tree->AddComponent<CapsuleCollider>();
    trunk->center = Vec3(0.0f, 1.3f, 0.0f);
    trunk->radius = 0.2f;
    trunk->height = 2.6f;
    auto* held = tree->AddComponent<Rigidbody>();
    held->isKinematic = true;
    held->SetCenterOfMass(Vec3(0.0f, 3.0f, 0.0f));

    GameObject* cart = Create("Cart");
    cart->transform().SetLocalPosition(Vec3(1.0f, 0.6f, -1.0f));
    cart->transform().SetLocalRotation(Euler(0.0f, 20.0f, 0.0f));
    physics_test::AddBox(cart, Vec3(1.6f, 0.6f, 0.8f));
    GameObject* wheel = Create("Wheel", &cart->transform());
    wheel->transform().SetLocalPosition(Vec3(0.6f, -0.3f, 0.5f));
    wheel->AddComponent<SphereCollider>()->radius = 0.3f;
    GameObject* sensor = Create("Sensor", &cart->transform());
    sensor->transform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    auto* free = cart->AddComponent<Rigidbody>();
    free->useGravity = false;
    StepFrames(3);
  }

  static std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> names;
    for (const Collider* c : found) names.push_back(c->gameObject().name);
    return names;
  }
};

TEST_F(WorldOverlapTest, SweptQueriesFindWhatTheContactTestFinds) {
  PhysicsWorld& physics = engine().GetSystem<PhysicsWorld>();
  btCollisionWorld& world = *physics.impl().world;
  btSphereShape sphere(0.45f);
  btBoxShape box(btVector3(0.6f, 0.3f, 0.9f));
  box.setMargin(0.0f);
  const QueryFilter filters[] = {
      {kAllLayers, false, nullptr}, {kAllLayers, true, nullptr}, {kAllLayers, true, nullptr, true}};
  int overlapsSeen = 0;
  // A sweep across the street at a spacing no shape's size is a multiple of.
  for (float x = -5.0f; x <= 5.0f; x += 0.37f) {
    for (float z = -2.5f; z <= 2.5f; z += 0.29f) {
      for (float y : {0.3f, 1.1f, 2.9f}) {
        for (btConvexShape* shape :
             {static_cast<btConvexShape*>(&sphere), static_cast<btConvexShape*>(&box)}) {
          btCollisionObject query;
          query.setCollisionShape(shape);
          query.setWorldTransform(ToBt(Vec3(x, y, z), Euler(0.0f, 10.0f * x, 0.0f)));
          for (const QueryFilter& filter : filters) {
            std::vector<Collider*> quick = Overlapping(world, query, filter);
            std::vector<Collider*> full = OverlappingByContacts(world, query, filter);
            ASSERT_EQ(Names(quick), Names(full)) << "at " << x << ", " << y << ", " << z;
            overlapsSeen += static_cast<int>(quick.size());
          }
        }
      }
    }
  }
  // The sweep did meet things, not only empty air.
  EXPECT_GT(overlapsSeen, 100);
}

TEST_F(WorldOverlapTest, FindsTheChildrenOfBodiesAndLeavesTheRestOut) {
  // The tree's trunk, scaled up, stands 1.95 m tall above its foot at z = 1.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vec3(0.0f, 3.5f, 1.0f), 0.3f)),
            (std::vector<std::string>{"Tree"}));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0.0f, 4.5f, 1.0f), 0.3f).empty());
  // The cart's wheel, a child collider of its body.
  const Vec3 wheel = FindObject("Cart/Wheel")->transform().position();
  EXPECT_EQ(Names(Physics::OverlapSphere(wheel + Vec3(0.0f, -0.2f, 0.0f), 0.05f)),
            (std::vector<std::string>{"Wheel"}));
  // Triggers only when asked for.
  EXPECT_TRUE(Physics::OverlapBox(Vec3(3.0f, 1.0f, 0.0f), Vec3(0.1f), kIdentity).empty());
  EXPECT_EQ(Names(Physics::OverlapBox(Vec3(3.0f, 1.0f, 0.0f), Vec3(0.1f), kIdentity, kAllLayers,
                                      QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"Zone"}));
}

// ---------------------------------------------------------------- changed fields

struct FieldCase {
  const char* name;
  ShapeDesc::Kind kind;
  void (*change)(Collider&);
};

class FieldChangeTest : public testing_support::EngineTest,
                        public ::testing::WithParamInterface<FieldCase> {};

// Every shape starts as a 1 m ball-sized shape at the origin; each change
// reaches a point 2 m out along +X, which the world must see after the next step.
TEST_P(FieldChangeTest, AChangedShapeFieldReachesTheWorldAtTheNextStep) {
  const FieldCase& c = GetParam();
  GameObject* go = Create("Shape");
  Collider* collider = nullptr;
  if (c.kind == ShapeDesc::Kind::Box) {
    collider = physics_test::AddBox(go, Vec3(1.0f));
  } else if (c.kind == ShapeDesc::Kind::Sphere) {
    collider = go->AddComponent<SphereCollider>();
  } else {
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->height = 1.0f;
    collider = capsule;
  }
  const Vec3 probe(2.0f, 0.0f, 0.0f);
  StepFrames(2);
  ASSERT_TRUE(Physics::OverlapSphere(probe, 0.05f).empty());
  c.change(*collider);
  StepFrames(2);
  EXPECT_EQ(Physics::OverlapSphere(probe, 0.05f).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldChangeTest,
    ::testing::Values(
        FieldCase{"BoxSize", ShapeDesc::Kind::Box,
                  [](Collider& c) { static_cast<BoxCollider&>(c).size = Vec3(4.2f, 1.0f, 1.0f); }},
        FieldCase{"BoxCenter", ShapeDesc::Kind::Box,
                  [](Collider& c) { static_cast<BoxCollider&>(c).center = Vec3(1.8f, 0, 0); }},
        FieldCase{"SphereRadius", ShapeDesc::Kind::Sphere,
                  [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.1f; }},
        FieldCase{"SphereCenter", ShapeDesc::Kind::Sphere,
                  [](Collider& c) { static_cast<SphereCollider&>(c).center = Vec3(1.8f, 0, 0); }},
        FieldCase{"CapsuleRadius", ShapeDesc::Kind::Capsule,
                  [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 2.1f; }},
        FieldCase{"CapsuleLengthAlongX", ShapeDesc::Kind::Capsule,
                  [](Collider& c) {
                    auto& capsule = static_cast<CapsuleCollider&>(c);
                    capsule.direction = 0;
                    capsule.height = 4.2f;
                  }},
        FieldCase{"CapsuleCenter", ShapeDesc::Kind::Capsule,
                  [](Collider& c) { static_cast<CapsuleCollider&>(c).center = Vec3(1.8f, 0, 0); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
