#include "platform/traffic/body_boxes.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;

class BodyBoxesTest : public testing_support::EngineTest {
 protected:
  /// A 2 m box on a kinematic body at `x` along the road.
  GameObject* MakeBody(float x) {
    GameObject* go = Create("Body");
    go->transform().SetPosition(Vec3{x, 1.0f, 0.0f});
    go->AddComponent<Rigidbody>()->isKinematic = true;
    go->AddComponent<BoxCollider>()->size = Vec3{2.0f};
    return go;
  }

  /// A look of 1 m half size at `x`, after gathering the boxes as a traffic step does.
  bool Near(float x) {
    return boxes_.AnyOverlap(Vec3{x, 1.0f, 0.0f}, Vec3{1.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
  }
  void Gather() {
    boxes_.Build(Engine::Get().GetSystem<PhysicsWorld>(), LayerMask::kDefaultRaycastLayers);
  }

  BodyBoxes boxes_;
};

// A look along a diagonal street spans a wide world-aligned box; a body off
// the street inside that box but beside the look itself is no meeting, while
// one on the street is, and so is one only the slack brings within reach.
TEST_F(BodyBoxesTest, ADiagonalLookMeetsOnlyTheBodiesBesideItsOwnSides) {
  struct Case {
    Vec3 where;
    float slack;
    bool meets;
  };
  // The look: 20 m long, 1 m wide, turned 45° about the vertical, from the origin.
  const Quat turned = glm::angleAxis(glm::radians(45.0f), Vec3{0.0f, 1.0f, 0.0f});
  const Vec3 centre = turned * Vec3{0.0f, 1.0f, 10.0f};
  const Vec3 half{0.5f, 1.0f, 10.0f};
  const Vec3 across = turned * Vec3{1.0f, 0.0f, 0.0f};
  const std::array<Case, 4> cases = {{
      {centre, 0.0f, true},                   // on the street
      {centre + across * 6.0f, 0.0f, false},  // in the corner of the aligned box
      {centre + across * 2.6f, 0.0f, false},  // 0.59 m beside the look's side
      {centre + across * 2.6f, 1.0f, true},   // the same, a metre of slack
  }};
  for (const Case& c : cases) {
    GameObject* body = MakeBody(0.0f);
    body->transform().SetPosition(c.where);
    StepFrames(2);
    Gather();
    EXPECT_EQ(boxes_.AnyOverlap(centre, half, turned, c.slack), c.meets)
        << c.where.x << ", " << c.where.z << " slack " << c.slack;
    DestroyImmediate(body);
  }
}

// A body that joined since the step is already where a query would find it:
// gathering brings the world up to date first, as a query does.
TEST_F(BodyBoxesTest, ABodyAddedSinceTheStepIsGathered) {
  MakeBody(0.0f);
  StepFrames(2);
  MakeBody(10.0f);
  Gather();
  EXPECT_TRUE(Near(0.0f));
  EXPECT_TRUE(Near(10.0f));
}

// The boxes are kept in the order of their left side from one step to the
// next; bodies that overtake each other must still be found where they are.
TEST_F(BodyBoxesTest, BodiesThatChangeOrderAreFoundWhereTheyAreNow) {
  std::array<GameObject*, 3> bodies = {MakeBody(0.0f), MakeBody(10.0f), MakeBody(20.0f)};
  StepFrames(2);
  Gather();
  for (float x : {0.0f, 10.0f, 20.0f}) EXPECT_TRUE(Near(x)) << x;
  EXPECT_FALSE(Near(30.0f));

  // The first goes far right, the last far left: the order turns round.
  bodies[0]->transform().SetPosition(Vec3{40.0f, 1.0f, 0.0f});
  bodies[2]->transform().SetPosition(Vec3{-20.0f, 1.0f, 0.0f});
  StepFrames(2);
  Gather();
  for (float x : {-20.0f, 10.0f, 40.0f}) EXPECT_TRUE(Near(x)) << x;
  for (float x : {0.0f, 20.0f, 30.0f}) EXPECT_FALSE(Near(x)) << x;

  // One body fewer: the boxes are gathered afresh.
  DestroyImmediate(bodies[1]);
  StepFrames(2);
  Gather();
  EXPECT_FALSE(Near(10.0f));
  EXPECT_TRUE(Near(-20.0f));
  EXPECT_TRUE(Near(40.0f));
}

// A body wholly inside the sphere is one an overlap query is sure to report;
// one only partly inside, or on another layer, leaves the answer to the query.
TEST_F(BodyBoxesTest, OnlyABodyWhollyInsideTheSphereAnswersForTheQuery) {
  struct Case {
    float x;
    int layer;
    bool step;
    bool inside;
  };
  const int traffic = LayerMask::Bit(Layers::Traffic);
  const std::array<Case, 5> cases = {{
      {5.0f, Layers::Traffic, true, true},     // 2 m box 5 m off, in a 10 m sphere
      {9.5f, Layers::Traffic, true, false},    // its far side sticks out
      {5.0f, Layers::Default, true, false},    // not on the mask
      {5.0f, Layers::Traffic, false, true},    // joined since the step
      {-20.0f, Layers::Traffic, true, false},  // far off
  }};
  for (const Case& c : cases) {
    GameObject* body = MakeBody(c.x);
    body->layer = c.layer;
    if (c.step) StepFrames(2);
    PhysicsWorld& world = Engine::Get().GetSystem<PhysicsWorld>();
    const Vec3 centre{0.0f, 1.0f, 0.0f};
    const bool inside = BodyBoxes::AnyInside(world, centre, 10.0f, traffic);
    EXPECT_EQ(inside, c.inside) << c.x << " layer " << c.layer;
    // Never a body the query itself would not report.
    if (inside) {
      EXPECT_FALSE(Physics::OverlapSphere(centre, 10.0f, traffic).empty()) << c.x;
    }
    DestroyImmediate(body);
    StepFrames(1);
  }
}

}  // namespace
