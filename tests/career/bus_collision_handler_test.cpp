/*
 * Tests how the bus reacts to being hit: which hits are counted, the dead time of about 4.5 s
 * after one, and the sparks, emoji, smoke and passenger complaint that follow. The first tests
 * call the handler directly with a made-up collision, which gives exact control over timing; the
 * later ones let physics bodies meet. The hit count is static and shared by the handlers, so tests
 * with several passes reset it and wait out the dead time in between.
 */
#include "career/bus_collision_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "career/chat_panel_fixture.h"
#include "career/game_controller.h"
#include "career/passenger_dialogue.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/particle_system.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"
#include "world/traffic_collision.h"

namespace {

using game::BusCollisionHandler;
using platform::Layers;
using platform::Vec3;
using testing_support::ChatPanel;

class BusCollisionHandlerTest : public testing_support::EngineTest {
 protected:
  // The chat panel is built before the scene, and the objects are wired between BeginBuild and
  // EndBuild, so the handler and controller have their references when the build ends.
  void SetUp() override {
    EngineTest::SetUp();
    chat = ChatPanel::Build();

    engine().BeginBuild();
    // Only the controller's effects are needed here, not its level clock and panels.
    platform::GameObject* controllerObject = Create("GameController");
    auto* controller = controllerObject->AddComponent<game::GameController>();
    controller->SetEnabled(false);
    emoji = Create("SadEmoji");
    emoji->SetActive(false);
    controller->sadEmoji = emoji;
    sparks = Create("CrashParticle")->AddComponent<platform::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->loop = false;
    controller->CrashParticle = sparks;

    bus = Create("Bus");
    bus->tag = "Player";
    bus->layer = Layers::Player;
    smoke = Create("Smoke", &bus->transform());
    smoke->SetActive(false);
    handler = bus->AddComponent<BusCollisionHandler>();
    // Two layers are combined into one mask; a pedestrian is on neither, which the test for other
    // layers relies on.
    handler->collisionLayer =
        platform::LayerMask::Bit(Layers::Traffic) | platform::LayerMask::Bit(Layers::Building);
    handler->Smoke = smoke;

    car = Create("TrafficCar");
    car->tag = "TrafficCar";
    car->layer = Layers::Traffic;
    engine().EndBuild();
  }

  // Not part of SetUp because one test needs the scene without a dialogue.
  void AddDialogue() { Create("Voices")->AddComponent<game::PassengerDialogue>(); }

  // Skips physics and fills in just the object that was hit, so a hit happens exactly when the
  // test asks for it.
  void HitBy(platform::GameObject* other) {
    platform::Collision collision;
    collision.gameObject = other;
    handler->OnCollisionEnter(collision);
  }

  /// Steps to `at` seconds after the test's first hit.
  void StepTo(double at) {
    while (platform::Time::time - start < at - frameTime / 2) Step();
  }

  ChatPanel chat;
  platform::GameObject* emoji = nullptr;
  platform::ParticleSystem* sparks = nullptr;
  platform::GameObject* bus = nullptr;
  platform::GameObject* smoke = nullptr;
  BusCollisionHandler* handler = nullptr;
  platform::GameObject* car = nullptr;
  // Game time of the first hit, from which StepTo measures; a test sets it before stepping.
  double start = 0.0;
};

TEST_F(BusCollisionHandlerTest, CollisionsCountOnlyOutsideTheDeadTime) {
  struct Case {
    const char* what;
    std::vector<double> hits;
    std::vector<int> counts;
  };
  // In the last case the hit at 0 closes the handler until 4.5, so 4.0 is ignored. If that hit
  // restarted the wait, 4.6 would be ignored as well; instead it counts and closes the handler
  // until 9.1, which drops 8.0 and admits 9.2.
  const Case cases[] = {
      {"2 s apart, then 5 s after the first", {0.0, 2.0, 5.0}, {1, 1, 2}},
      {"just inside and just outside 4.5 s", {0.0, 4.4, 4.6}, {1, 1, 2}},
      {"a hit in the dead time does not extend it", {0.0, 4.0, 4.6, 8.0, 9.2}, {1, 1, 2, 2, 3}},
  };
  AddDialogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Outlasts the dead time left by the previous case, whose last hit was counted.
    StepFor(5.0);
    BusCollisionHandler::TotalTimesHit = 0;
    start = platform::Time::time;
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      StepTo(c.hits[i]);
      HitBy(car);
      EXPECT_EQ(BusCollisionHandler::TotalTimesHit, c.counts[i]) << "hit at " << c.hits[i];
    }
  }
}

TEST_F(BusCollisionHandlerTest, EveryThirdCollisionShowsTheEmojiAndTheEleventhStartsTheSmoke) {
  AddDialogue();
  for (int n = 1; n <= 13; ++n) {
    SCOPED_TRACE(n);
    // Stops and clears the sparks first, so that finding them playing proves this very hit started
    // them.
    sparks->Stop(true, platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
    HitBy(car);
    ASSERT_EQ(BusCollisionHandler::TotalTimesHit, n);
    EXPECT_TRUE(sparks->isPlaying());
    // True at 3, 6, 9 and 12, whereas the smoke on the next line comes on at 11 and stays.
    EXPECT_EQ(emoji->activeSelf(), n % 3 == 0);
    EXPECT_EQ(smoke->activeSelf(), n > 10);
    emoji->SetActive(false);  // the scene's own emoji hides itself again
    // Slightly longer than the dead time, so the next hit is counted and n stays equal to the
    // total.
    StepFor(4.6);
  }
}

TEST_F(BusCollisionHandlerTest, ACollisionMakesAPassengerComplain) {
  AddDialogue();
  HitBy(car);
  StepFor(0.5);
  ASSERT_EQ(chat.entries(), 1);
  // Searching backwards from position 0 can match only at the start, making this a prefix test;
  // the rest of the sentence is left open.
  EXPECT_EQ(chat.feedback->text.rfind("Passenger : ", 0), 0u) << chat.feedback->text;
}

TEST_F(BusCollisionHandlerTest, ObjectsOnOtherLayersAreIgnored) {
  AddDialogue();
  platform::GameObject* walker = Create("Walker");
  walker->layer = Layers::Pedestrian;
  HitBy(walker);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 0);
  // An ignored object must not start the dead time, or the car's hit a moment later would be lost.
  EXPECT_TRUE(handler->canDetectCollision);
  StepFor(0.5);
  EXPECT_EQ(chat.entries(), 0);

  HitBy(car);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 1);
}

TEST_F(BusCollisionHandlerTest, WithoutTheDialogueNothingIsCountedButTheDeadTimeStillRuns) {
  HitBy(car);
  EXPECT_TRUE(LogContains("PassengerDialogue script not found!"));
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 0);
  EXPECT_FALSE(sparks->isPlaying());
  // The dead time starts even though the missing dialogue stopped the count and the sparks. It is
  // still running at 4.4 s and over at 4.6 s.
  EXPECT_FALSE(handler->canDetectCollision);
  StepFor(4.4);
  EXPECT_FALSE(handler->canDetectCollision);
  StepFor(0.2);
  EXPECT_TRUE(handler->canDetectCollision);
}

TEST_F(BusCollisionHandlerTest, ANewBusStartsTheCountAgain) {
  AddDialogue();
  HitBy(car);
  ASSERT_EQ(BusCollisionHandler::TotalTimesHit, 1);
  // Adding a handler to another object is enough to put the shared count back to zero.
  Create("NextBus")->AddComponent<BusCollisionHandler>();
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 0);
}

TEST_F(BusCollisionHandlerTest, ThePhysicalContactOfTheBusBodyIsCounted) {
  AddDialogue();
  auto* busBox = bus->AddComponent<platform::BoxCollider>();
  busBox->size = Vec3{2.5f, 3.0f, 10.0f};
  auto* body = bus->AddComponent<platform::Rigidbody>();
  body->useGravity = false;
  // With the bus at the origin its front is at z = 5 and the rear of the car at 8 - 2 = 6. The gap
  // of 1 closes in 0.2 s at speed 5, and the remaining 0.8 s fall in the dead time, so continued
  // contact adds nothing.
  car->transform().SetPosition(Vec3{0.0f, 0.0f, 8.0f});
  car->AddComponent<platform::BoxCollider>()->size = Vec3{2.0f, 1.5f, 4.0f};
  body->SetVelocity(Vec3{0.0f, 0.0f, 5.0f});
  StepFor(1.0);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 1);
  EXPECT_FALSE(handler->canDetectCollision);
}

/// The bus as the career builds it (counting bumps and paying for them) meeting a traffic car
/// as the traffic builds them: a solid box inside a slightly larger volume.
class BusMeetsTrafficCarTest : public BusCollisionHandlerTest {
 protected:
  void SetUp() override {
    BusCollisionHandlerTest::SetUp();
    AddDialogue();
    auto* busBox = bus->AddComponent<platform::BoxCollider>();
    busBox->size = Vec3{2.5f, 3.0f, 10.0f};
    busBox->center = Vec3{0.0f, 1.5f, 0.0f};
    body = bus->AddComponent<platform::Rigidbody>();
    body->useGravity = false;
    bus->AddComponent<game::TrafficCollision>();
    bus->transform().SetPosition(kBusAt);

    auto* solid = car->AddComponent<platform::BoxCollider>();
    solid->size = Vec3{1.9f, 1.5f, 4.4f};
    solid->center = Vec3{0.0f, 0.75f, 0.0f};
    auto* volume = car->AddComponent<platform::BoxCollider>();
    volume->isTrigger = true;
    // The volume is 5.2 long against 4.4 for the solid, so it sticks out 0.4 at each end and is
    // met first.
    volume->size = solid->size + Vec3{0.4f, 0.2f, 0.8f};
    volume->center = solid->center;
    auto* carBody = car->AddComponent<platform::Rigidbody>();
    // A kinematic body is not pushed by the contact, so the car changes place only when code moves
    // it.
    carBody->isKinematic = true;
    carBody->useGravity = false;
    // The bus front is 5 ahead of its centre and the volume reaches back 2.6 from the car's, which
    // leaves 14 - 5 - 2.6 = 6.4 to drive; the solid is 6.8 away.
    car->transform().SetPosition(kBusAt + Vec3{0.0f, 0.0f, 14.0f});
  }

  static constexpr Vec3 kBusAt{40.0f, 0.0f, 40.0f};
  platform::Rigidbody* body = nullptr;
};

TEST_F(BusMeetsTrafficCarTest, ABumpIntoATrafficCarCountsOnceAndCostsFifteenOnce) {
  // Fast enough that the volume and the solid meet in the same physics step, or slow enough
  // that the volume is touched steps before the solid would be.
  for (float speed : {1.0f, 8.0f, 30.0f}) {
    SCOPED_TRACE(speed);
    StepFor(5.0);
    // Count, expenses and both positions are put back for each speed, because the pass before has
    // charged the bus and thrown the car away.
    BusCollisionHandler::TotalTimesHit = 0;
    platform::PrefsStore::SetFloat(game::prefs_keys::kExpenses, 0.0f);
    bus->transform().SetPosition(kBusAt);
    car->transform().SetPosition(kBusAt + Vec3{0.0f, 0.0f, 14.0f});
    body->SetVelocity(Vec3{0.0f, 0.0f, speed});
    // The chat keeps its lines from earlier speeds, so the check below compares with this starting
    // number.
    const int lines = chat.entries();
    platform::Vec3 thrownTo{0.0f};
    // At speed 1 the 6.4 up to the volume take 6.4 s, which the limit of 600 steps has to cover;
    // the limit also ends the loop if no hit ever comes.
    for (int i = 0; i < 600 && BusCollisionHandler::TotalTimesHit == 0; ++i) Step();
    thrownTo = car->transform().position();
    body->SetVelocity(Vec3{0.0f});
    // The further second gives a second count, charge or complaint the chance to show up before
    // the totals are compared.
    StepFor(1.0);
    EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 1);
    EXPECT_FLOAT_EQ(platform::PrefsStore::GetFloat(game::prefs_keys::kExpenses, 0.0f), 15.0f);
    EXPECT_EQ(thrownTo, game::TrafficCollision::kOffTheRoad);
    EXPECT_EQ(chat.entries(), lines + 1);
  }
}

TEST_F(BusMeetsTrafficCarTest, ACarLeftInPlaceIsOneBumpForItsVolumeAndItsBody) {
  // Without the damage bill nothing throws the car aside: the bus hears the car's volume
  // first, and the solid contact that follows falls in the dead time.
  platform::DestroyImmediate(bus->GetComponent<game::TrafficCollision>());
  // At speed 3 the volume is reached after about 2.1 s and the solid about 0.13 s later, so both
  // contacts fit into the 3 s and the second lies well within the dead time.
  body->SetVelocity(Vec3{0.0f, 0.0f, 3.0f});
  StepFor(3.0);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 1);
  // The bill comes from TrafficCollision, so without that component the bump is counted but costs
  // nothing.
  EXPECT_FLOAT_EQ(platform::PrefsStore::GetFloat(game::prefs_keys::kExpenses, 0.0f), 0.0f);
}

}  // namespace
