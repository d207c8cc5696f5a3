/*
 * Builds small scenes around a trigger volume or a solid, steps the engine, and checks which
 * enter, stay and exit callbacks the objects on each side receive. Recorder behaviours log the
 * callbacks as text, and the tests compare that log, often with repeats folded so that the exact
 * number of stay calls does not matter. Contacts begin during a step, while switching a collider
 * or object off must send the exit at once. The cases cover moving, held, destroyed and relayered
 * objects, and the order in which callbacks arrive.
 */
#include "platform/physics/physics_world.h"

#include <gmock/gmock.h>

#include "physics_test_support.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace {
using namespace platform;
using physics_test::AddBox;
using physics_test::AddFloatingBody;
using physics_test::Recorder;
using ::testing::ElementsAre;

// Frames and physics steps match one to one here, so a StepFrames count in these tests can be read
// as a number of contact updates.
class ContactTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;  // one physics step a frame
  }
  /// A static 2 m trigger cube at the origin with a recorder.
  Recorder* MakeVolume(const std::string& name = "Volume") {
    // The cube spans -1 to 1 on each axis. It has no Rigidbody, so the other side of a contact
    // must bring one.
    GameObject* v = Create(name);
    AddBox(v, Vec3(2.0f), true);
    return v->AddComponent<Recorder>();
  }
};

/// Moves its kinematic body a fixed distance every physics step.
class Sweeper : public Behaviour {
 public:
  // 0.1 m in a step of 0.02 s is 5 m/s.
  Vec3 step{0.1f, 0.0f, 0.0f};
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    // The target is counted from the current position, so the body advances only if the transform
    // has taken over the previous move by the next step.
    rb->MovePosition(transform().position() + step);
  }
};

// Ball and volume overlap while the ball's centre is within 1.5 m of the origin. At 5 m/s from x =
// -5 it enters after 0.7 s and leaves after 1.3 s, so two seconds cover the whole pass.
TEST_F(ContactTest, BodyDrivingThroughStaticVolumeEntersStaysAndExitsOnce) {
  Recorder* volume = MakeVolume();
  GameObject* ball = Create("Ball");
  ball->transform().SetLocalPosition(Vec3(-5.0f, 0.0f, 0.0f));
  AddFloatingBody(ball, Vec3(1.0f), Vec3(5.0f, 0.0f, 0.0f));
  Recorder* own = ball->AddComponent<Recorder>();

  StepFor(2.0);

  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Ball", "TS:Ball", "TX:Ball"));
  EXPECT_THAT(own->Folded(), ElementsAre("TE:Volume", "TS:Volume", "TX:Volume"));
  // 3 m of overlap at 5 m/s is 0.6 s: about thirty steps inside.
  EXPECT_NEAR(volume->Count("TS:Ball"), 29, 2);
  // Folding hides an event sent twice in a row, so the single enter and exit are counted in the
  // full log.
  EXPECT_EQ(volume->Count("TE:Ball"), 1);
  EXPECT_EQ(volume->Count("TX:Ball"), 1);
}

TEST_F(ContactTest, KinematicBodySweptThroughVolumeFiresLikeADynamicOne) {
  Recorder* volume = MakeVolume();
  GameObject* car = Create("Car");
  car->transform().SetLocalPosition(Vec3(-4.0f, 0.0f, 0.0f));
  AddBox(car, Vec3(1.0f));
  car->AddComponent<Rigidbody>()->isKinematic = true;
  car->AddComponent<Sweeper>();

  StepFor(2.0);

  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Car", "TS:Car", "TX:Car"));
  // 100 steps of 0.1 m from x = -4 end at 6; the tolerance leaves room for one step more or less.
  EXPECT_NEAR(car->transform().position().x, 6.0f, 0.11f);  // kinematic: exactly where it was moved
}

// The car is moved through its transform and not with MovePosition, so the physics side has to
// notice the new place by itself after a long rest.
TEST_F(ContactTest, HeldBodyParkedForAWhileIsFoundWhereverItIsMovedNext) {
  Recorder* volume = MakeVolume();
  GameObject* car = Create("Car");
  car->transform().SetLocalPosition(Vec3(-6.0f, 0.0f, 0.0f));
  AddBox(car, Vec3(1.0f));
  car->AddComponent<Rigidbody>()->isKinematic = true;
  StepFrames(10);  // parked: its box is left alone
  ASSERT_TRUE(volume->log.empty());

  // One jump puts the car from outside into the middle of the volume. A box left behind at x = -6
  // would give no enter.
  car->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
  StepFrames(1);
  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Car"));
  StepFrames(10);
  car->transform().SetLocalPosition(Vec3(6.0f, 0.0f, 0.0f));
  StepFrames(1);
  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Car", "TS:Car", "TX:Car"));
  RaycastHit hit;
  // The exit only shows that the car left the volume. The ray straight down at x = 6 shows that
  // queries also find it at its new place.
  EXPECT_TRUE(Physics::Raycast(Vec3(6.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f,
                               LayerMask::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Car");
}

// The limb's only collider is off while its parent carries it, so nothing in the contact log can
// show whether its body keeps up. That comes out when the collider is switched on.
TEST_F(ContactTest, HeldBodyWithoutSolidsJoinsWhereItWasCarried) {
  Recorder* volume = MakeVolume();
  GameObject* walker = Create("Walker");
  walker->transform().SetLocalPosition(Vec3(-8.0f, 0.0f, 0.0f));
  GameObject* limb = Create("Limb", &walker->transform());
  BoxCollider* box = AddBox(limb, Vec3(0.5f));
  box->SetEnabled(false);  // a walking figure's limb: switched off, so out of the world
  limb->AddComponent<Rigidbody>()->isKinematic = true;
  // Eight moves of 1 m bring the limb from x = -8 to 0. The last two positions lie in the volume,
  // and the disabled box must stay silent there.
  for (int i = 0; i < 8; ++i) {
    walker->transform().SetLocalPosition(walker->transform().localPosition() +
                                         Vec3{1.0f, 0.0f, 0.0f});
    StepFrames(1);
  }
  ASSERT_TRUE(volume->log.empty());

  box->SetEnabled(true);  // it falls in the middle of the volume
  // If the body joined at its old place, x = -8, this step would bring no enter.
  StepFrames(1);
  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Limb"));
}

TEST_F(ContactTest, DestroyingOrDeactivatingABodyInsideSendsExitOnce) {
  Recorder* volume = MakeVolume();
  GameObject* ball = Create("Ball");
  AddFloatingBody(ball, Vec3(0.5f));
  StepFrames(3);
  ASSERT_EQ(volume->Count("TE:Ball"), 1);

  // Nothing is stepped between this call and the check, so the exit has to be sent from within
  // SetActive.
  ball->SetActive(false);
  EXPECT_EQ(volume->log.back(), "TX:Ball");  // at once, not a step later
  StepFrames(3);
  ball->SetActive(true);
  StepFrames(2);
  EXPECT_EQ(volume->Count("TE:Ball"), 2);

  // The ball is inside again after its second enter, so destroying it must close that contact with
  // an exit, just as deactivating did.
  Destroy(ball);
  StepFrames(5);
  EXPECT_THAT(volume->Folded(),
              ElementsAre("TE:Ball", "TS:Ball", "TX:Ball", "TE:Ball", "TS:Ball", "TX:Ball"));
}

/// Destroys whatever enters its trigger, from inside the callback.
class Crusher : public Behaviour {
 public:
  int exits = 0;
  // The other object is gone before this callback returns, so the code that sends the callbacks
  // must not use it afterwards, neither for this listener nor for the next one.
  void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// Three balls start inside two volumes at the same spot, so one step finds many contacts whose
// objects vanish while the callbacks are being sent.
TEST_F(ContactTest, DestroyingTheOtherObjectInsideTheCallbackIsSafe) {
  GameObject* v = Create("Crusher");
  AddBox(v, Vec3(2.0f), true);
  auto* crusher = v->AddComponent<Crusher>();
  Recorder* witness = MakeVolume("Witness");  // the same spot: both see the balls
  for (int i = 0; i < 3; ++i) {
    GameObject* ball = Create("Ball" + std::to_string(i));
    ball->transform().SetLocalPosition(Vec3(0.2f * static_cast<float>(i), 0.0f, 0.0f));
    AddFloatingBody(ball, Vec3(0.5f));
  }

  StepFrames(4);

  // Each ball still gives the crusher an exit, although it was destroyed within its own enter
  // callback.
  EXPECT_EQ(crusher->exits, 3);
  EXPECT_TRUE(FindObject("Ball0") == nullptr);
  // The witness comes after the crusher, so the balls are gone before it hears of them.
  EXPECT_TRUE(witness->log.empty());
  // No pair may keep a reference to a dead ball, including the pairs the overlapping balls could
  // form among themselves.
  EXPECT_EQ(Engine::Get().GetSystem<PhysicsWorld>().touchingPairCount(), 0u);
}

// Both balls start inside the volume, so their enters fall into the same step. Object order would
// put Late first; collider order puts Early first.
TEST_F(ContactTest, ContactsOfOneStepArriveInColliderCreationOrder) {
  Recorder* volume = MakeVolume();
  GameObject* late = Create("Late");  // object first, collider second
  GameObject* early = Create("Early");
  AddFloatingBody(early, Vec3(0.5f));
  AddFloatingBody(late, Vec3(0.5f));
  StepFrames(1);
  EXPECT_THAT(volume->log, ElementsAre("TE:Early", "TE:Late"));
}

// The wall's face is at x = 4.5 and the crate's front is 0.5 m ahead of its centre, so they meet
// at x = 4, after about 0.4 s.
TEST_F(ContactTest, CollisionWithABuildingCarriesTheImpactVelocity) {
  GameObject* wall = Create("Wall");
  wall->layer = Layers::Building;
  wall->transform().SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));
  AddBox(wall, Vec3(1.0f, 4.0f, 4.0f));
  Recorder* wallLog = wall->AddComponent<Recorder>();
  GameObject* crate = Create("Crate");
  AddFloatingBody(crate, Vec3(1.0f), Vec3(10.0f, 0.0f, 0.0f));
  Recorder* crateLog = crate->AddComponent<Recorder>();

  StepFor(1.0);

  // Recorder stores a collision on enter only, so a size of one also means that the crate did not
  // bounce off and hit again.
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  const Collision& hit = crateLog->collisions.front();
  EXPECT_EQ(hit.gameObject, wall);
  EXPECT_EQ(hit.gameObject->layer, LayerMask::NameToLayer("Building"));
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The velocity is that of the other object minus one's own: 0 - 10 for the crate, 10 - 0 for the
  // wall. It has to be the speed before the impact, since the contact then stops the crate.
  EXPECT_NEAR(hit.relativeVelocity.x, -10.0f, 0.5f);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts.front().normal.x, -1.0f, 0.05f);  // pushes the crate back
  EXPECT_NEAR(hit.point.x, 4.5f, 0.1f);
  ASSERT_EQ(wallLog->collisions.size(), 1u);
  EXPECT_EQ(wallLog->collisions.front().gameObject, crate);
  EXPECT_NEAR(wallLog->collisions.front().relativeVelocity.x, 10.0f, 0.5f);
  EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().x, 1.0f);  // it really stopped
}

struct LayerCase {
  const char* name;
  bool ignore;
  // Used for both the floor collision and the gate trigger, which are switched together.
  int expectedEnters;
};

class LayerPairTest : public ContactTest, public ::testing::WithParamInterface<LayerCase> {};

// The bus starts inside the gate and above the floor, whose top is at y = -0.5. If the pairs
// collide it comes to rest at y = 0; if not, a second of free fall takes it about 4.9 m down.
TEST_P(LayerPairTest, SwitchedOffPairsNeitherCollideNorTrigger) {
  const LayerCase& c = GetParam();
  Physics::IgnoreLayerCollision(Layers::Player, Layers::Building, c.ignore);
  Physics::IgnoreLayerCollision(Layers::Player, Layers::Checkpoint, c.ignore);
  GameObject* floor = Create("Floor");
  floor->layer = Layers::Building;
  floor->transform().SetLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
  AddBox(floor, Vec3(20.0f, 1.0f, 20.0f));
  GameObject* gate = Create("Gate");
  gate->layer = Layers::Checkpoint;
  AddBox(gate, Vec3(4.0f), true);
  GameObject* bus = Create("Bus");
  bus->layer = Layers::Player;
  bus->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  AddBox(bus, Vec3(1.0f));
  bus->AddComponent<Rigidbody>();
  Recorder* log = bus->AddComponent<Recorder>();

  StepFor(1.0);

  EXPECT_EQ(log->Count("CE:Floor"), c.expectedEnters);
  EXPECT_EQ(log->Count("TE:Gate"), c.expectedEnters);
  if (c.ignore) {
    EXPECT_LT(bus->transform().position().y, -1.5f);  // fell through the floor
  } else {
    EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerPairTest,
                         ::testing::Values(LayerCase{"Colliding", false, 1},
                                           LayerCase{"Ignored", true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// A car's volume rides a kinematic body and reaches into the road under it:
// it never hears the road while the body is kinematic, however the body got so.
struct RoadCase {
  const char* name;
  // Set right after the body is added, before the first step; the later value follows after three
  // steps.
  bool kinematicAtStart;
  bool kinematicLater;
  const char* heard;  // what the car hears of the road, repeats folded
};

class VolumeOverRoadTest : public ContactTest, public ::testing::WithParamInterface<RoadCase> {};

// The box is 1.6 m high around y = 0.7, so its bottom is at -0.1, below the road's top at 0.
// Gravity is off to keep that overlap constant, so only the kinematic flag can change what is
// heard.
TEST_P(VolumeOverRoadTest, KinematicBodysVolumeNeverTouchesTheRoad) {
  const RoadCase& c = GetParam();
  GameObject* road = Create("Road");
  road->transform().SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
  AddBox(road, Vec3(20.0f, 1.0f, 20.0f));
  GameObject* car = Create("Car");
  car->transform().SetLocalPosition(Vec3(0.0f, 0.7f, 0.0f));
  AddBox(car, Vec3(1.0f), true)->size = Vec3(1.0f, 1.6f, 1.0f);  // reaches 0.1 m into the road
  auto* rb = car->AddComponent<Rigidbody>();  // a traffic car: made kinematic just after
  rb->isKinematic = c.kinematicAtStart;
  rb->useGravity = false;
  Recorder* log = car->AddComponent<Recorder>();
  // Three steps leave room for an enter and at least one stay before the flag changes, and again
  // afterwards.
  StepFrames(3);
  rb->isKinematic = c.kinematicLater;
  StepFrames(3);

  std::vector<std::string> heard = log->Folded();
  std::string joined;
  // Joining with spaces lets the whole sequence be compared with the plain string of the case.
  for (const std::string& e : heard) joined += (joined.empty() ? "" : " ") + e;
  EXPECT_EQ(joined, c.heard);
}

// A released car hears the road from its first dynamic step on. A held one gets its exit when it
// turns kinematic, though nothing has moved.
INSTANTIATE_TEST_SUITE_P(Kinds, VolumeOverRoadTest,
                         ::testing::Values(RoadCase{"KinematicFromTheStart", true, true, ""},
                                           RoadCase{"Released", true, false, "TE:Road TS:Road"},
                                           RoadCase{"Held", false, true,
                                                    "TE:Road TS:Road TX:Road"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Neither object moves; only the layer table changes. Switching the pair off must end the running
// contact, and switching it on again must start a new one with its own enter.
TEST_F(ContactTest, SwitchingAPairOffWhileTouchingEndsTheContact) {
  Recorder* volume = MakeVolume();
  volume->gameObject().layer = Layers::Checkpoint;
  GameObject* ball = Create("Ball");
  ball->layer = Layers::Player;
  AddFloatingBody(ball, Vec3(0.5f));
  StepFrames(2);
  Physics::IgnoreLayerCollision(Layers::Checkpoint, Layers::Player);
  StepFrames(2);
  // Asked with the layers in the opposite order to the call above: the setting belongs to the
  // pair, not to a direction.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Player, Layers::Checkpoint));
  Physics::IgnoreLayerCollision(Layers::Checkpoint, Layers::Player, false);
  StepFrames(2);
  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Ball", "TS:Ball", "TX:Ball", "TE:Ball", "TS:Ball"));
}

// The sensor sits at z = -10 + 9 = -1 and spans -1.5 to -0.5, so it reaches half a metre into the
// volume, while the car itself has no collider.
TEST_F(ContactTest, BodyObjectHearsItsChildCollidersAndTwoStaticsNeverTouch) {
  Recorder* volume = MakeVolume();
  GameObject* car = Create("Car");
  car->transform().SetLocalPosition(Vec3(0.0f, 0.0f, -10.0f));
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* sensor = Create("Sensor", &car->transform());
  sensor->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 9.0f));  // reaches into the volume
  auto* box = AddBox(sensor, Vec3(1.0f), true);
  Recorder* carLog = car->AddComponent<Recorder>();
  GameObject* post = Create("Post");  // a static solid inside the static volume
  AddBox(post, Vec3(0.5f));

  StepFrames(2);

  EXPECT_EQ(box->attachedRigidbody(), rb);
  // The callback goes to the object with the body, but the volume is told the collider's own
  // object: the car hears Volume, the volume hears Sensor.
  EXPECT_THAT(carLog->Folded(), ElementsAre("TE:Volume", "TS:Volume"));
  EXPECT_THAT(volume->Folded(), ElementsAre("TE:Sensor", "TS:Sensor"));
  EXPECT_EQ(volume->Count("TE:Post"), 0);
}

// The ball spans x = 2.5 to 3.5 and the volume ends at 1. With a size of 5 it spans 0.5 to 5.5 and
// overlaps without having moved.
TEST_F(ContactTest, ColliderChangesTakeEffectAtTheNextStep) {
  Recorder* volume = MakeVolume();
  GameObject* ball = Create("Ball");
  ball->transform().SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
  auto* box = AddBox(ball, Vec3(1.0f));
  ball->AddComponent<Rigidbody>()->useGravity = false;
  StepFrames(2);
  EXPECT_TRUE(volume->log.empty());

  box->size = Vec3(5.0f);  // now reaches into the volume
  StepFrames(1);
  EXPECT_EQ(volume->Count("TE:Ball"), 1);

  box->SetEnabled(false);
  EXPECT_EQ(volume->log.back(), "TX:Ball");
  // Off and on again without a step between still makes a new contact: the old one has had its
  // exit, so the next step sends a second enter.
  box->SetEnabled(true);
  box->isTrigger = true;  // trigger against trigger still counts: the ball has a body
  StepFrames(1);
  EXPECT_EQ(volume->Count("TE:Ball"), 2);
}

TEST_F(ContactTest, UnloadingASceneEndsContactsWithTheObjectsThatStay) {
  GameObject* keeper = Create("Keeper");
  AddFloatingBody(keeper, Vec3(0.5f));
  Recorder* keeperLog = keeper->AddComponent<Recorder>();
  // This has to come before the scene is loaded, or the keeper would be unloaded together with the
  // volume.
  DontDestroyOnLoad(keeper);
  MakeVolume();
  StepFrames(2);
  ASSERT_EQ(keeperLog->Count("TE:Volume"), 1);

  SceneCatalog::Register("Empty", [](Scene&) {});
  SceneManager::LoadScene("Empty");
  StepFrames(2);

  // The keeper's recorder logs the name of the other object, so the volume's object must still be
  // readable when the exit is sent during the unload.
  EXPECT_EQ(keeperLog->Count("TX:Volume"), 1);
  EXPECT_EQ(keeperLog->log.back(), "TX:Volume");
  // The catalog is reached through static calls and is not part of the fixture, so the scene
  // registered here is cleared by hand.
  SceneCatalog::Clear();
}

}  // namespace
