#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <gmock/gmock.h>

#include "physics_test_support.h"
#include "platform/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;
using physics_test::AddBox;

class RigidbodyTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
  }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnTheGround) {
  GameObject* ground = Create("Ground");
  ground->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
  AddBox(ground, Vec3(50.0f, 1.0f, 50.0f));
  GameObject* crate = Create("Crate");
  crate->transform().SetLocalPosition(Vec3(0.0f, 5.0f, 0.0f));
  AddBox(crate, Vec3(1.0f));
  auto* rb = crate->AddComponent<Rigidbody>();

  StepFor(0.5);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.15f);
  StepFor(3.0);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

// What a dynamic body meets when it runs into a held one: the held body's
// speed, from its moves, and none once it stands.
TEST_F(RigidbodyTest, HeldBodyMovesAtTheSpeedItIsCarriedAndStandsWhenLeft) {
  GameObject* gate = Create("Gate");
  AddBox(gate, Vec3(1.0f));
  auto* rb = gate->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  StepFrames(5);
  auto speed = [&] { return rb->bulletBody()->getLinearVelocity().x(); };
  EXPECT_FLOAT_EQ(speed(), 0.0f);
  for (int i = 0; i < 3; ++i) {
    rb->MovePosition(gate->transform().position() + Vec3(0.1f, 0.0f, 0.0f));
    StepFrames(1);
    EXPECT_NEAR(speed(), 5.0f, 1e-3f);  // 0.1 m a 0.02 s step
  }
  for (int i = 0; i < 4; ++i) {
    StepFrames(1);
    EXPECT_FLOAT_EQ(speed(), 0.0f);
  }
  rb->MovePosition(gate->transform().position() - Vec3(0.2f, 0.0f, 0.0f));
  StepFrames(1);
  EXPECT_NEAR(speed(), -10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndReleasesFromRest) {
  GameObject* crate = Create("Crate");
  crate->transform().SetLocalPosition(Vec3(0.0f, 10.0f, 0.0f));
  AddBox(crate, Vec3(1.0f));
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  StepFrames(10);
  rb->isKinematic = true;
  StepFrames(1);
  Vec3 held = crate->transform().position();
  rb->AddForce(Vec3(0.0f, 0.0f, 1e5f));
  rb->AddForce(Vec3(0.0f, 0.0f, 50.0f), Rigidbody::ForceMode::VelocityChange);
  StepFrames(50);
  EXPECT_EQ(crate->transform().position(), held);
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));

  crate->transform().SetLocalPosition(Vec3(0.0f, 20.0f, 0.0f));  // the game moves it while held
  StepFrames(1);
  rb->isKinematic = false;
  StepFrames(1);
  // From rest: one step of gravity, none of the 3 m/s it had before the hold.
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 0.01f);
  EXPECT_NEAR(crate->transform().position().y, 20.0f, 0.01f);
}

TEST_F(RigidbodyTest, ForceModesAndDrag) {
  GameObject* go = Create("Puck");
  AddBox(go, Vec3(1.0f));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->mass = 2.0f;
  rb->useGravity = false;
  rb->sleepThreshold = 0.0f;
  StepFrames(1);

  rb->AddForce(Vec3(4.0f, 0.0f, 0.0f), Rigidbody::ForceMode::Impulse);  // 2 m/s on 2 kg
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  rb->AddForce(Vec3(0.0f, 0.0f, 1.0f), Rigidbody::ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  rb->AddForce(Vec3(0.0f, 100.0f, 0.0f));  // for one step: 100 N / 2 kg * 0.02 s
  StepFrames(1);
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);

  rb->drag = 1.0f;
  rb->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  StepFrames(50);  // one second: 10 / 1.02^50
  EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.05f);
}

// A body turning about a slant axis of its uneven box wobbles: its spin moves
// about in the world while its angular momentum stays. The step leaves the
// gyroscopic part out only for bodies that do not turn at all.
TEST_F(RigidbodyTest, ASpinAboutASlantAxisWobblesAndAStillBodyStaysStill) {
  GameObject* go = Create("Plank");
  AddBox(go, Vec3(0.5f, 2.0f, 4.0f));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0.0f;
  rb->sleepThreshold = 0.0f;
  GameObject* still = Create("Still");
  still->transform().SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
  AddBox(still, Vec3(0.5f, 2.0f, 4.0f));
  auto* stillBody = still->AddComponent<Rigidbody>();
  stillBody->useGravity = false;
  stillBody->sleepThreshold = 0.0f;
  StepFrames(1);

  const Vec3 spin(2.0f, 2.0f, 0.0f);
  rb->SetAngularVelocity(spin);
  StepFor(1.0);
  EXPECT_GT(glm::length(rb->angularVelocity() - spin), 0.3f);
  EXPECT_EQ(stillBody->angularVelocity(), Vec3(0.0f));
  EXPECT_EQ(still->transform().rotation(), kIdentity);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithTheirCentreOfMass) {
  GameObject* bus = Create("Bus");
  auto* rb = bus->AddComponent<Rigidbody>();
  rb->useGravity = false;
  for (float z : {-2.0f, 4.0f}) {
    GameObject* part = Create("Part", &bus->transform());
    part->transform().SetLocalPosition(Vec3(0.0f, 1.0f, z));
    AddBox(part, Vec3(1.0f));
  }
  StepFrames(1);
  EXPECT_NEAR(rb->centerOfMass().z, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().y, 1.0f, 1e-4f);
  EXPECT_EQ(Engine::Get().GetSystem<PhysicsWorld>().bodyCount(), 1u);

  rb->SetCenterOfMass(Vec3(0.0f, 0.2f, 0.0f));
  rb->SetVelocity(Vec3(0.0f, 0.0f, 1.0f));
  StepFrames(50);
  // Moving the centre of mass must not move the bus itself.
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(bus->transform().position().z, 1.0f, 0.02f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, TeleportedDynamicBodyKeepsItsVelocity) {
  GameObject* go = Create("Ball");
  AddBox(go, Vec3(1.0f));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  StepFrames(5);
  go->transform().SetPosition(Vec3(100.0f, 0.0f, 0.0f));
  StepFrames(50);
  EXPECT_NEAR(go->transform().position().x, 101.0f, 0.01f);
}

}  // namespace
