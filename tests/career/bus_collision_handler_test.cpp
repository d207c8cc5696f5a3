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
#include "support/engine_fixture.h"

namespace {

using game::BusCollisionHandler;
using platform::Layers;
using platform::Vec3;
using testing_support::ChatPanel;

class BusCollisionHandlerTest : public testing_support::EngineTest {
 protected:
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
    handler->collisionLayer =
        platform::LayerMask::Bit(Layers::Traffic) | platform::LayerMask::Bit(Layers::Building);
    handler->Smoke = smoke;

    car = Create("TrafficCar");
    car->tag = "TrafficCar";
    car->layer = Layers::Traffic;
    engine().EndBuild();
  }

  void AddDialogue() { Create("Voices")->AddComponent<game::PassengerDialogue>(); }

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
  double start = 0.0;
};

TEST_F(BusCollisionHandlerTest, CollisionsCountOnlyOutsideTheDeadTime) {
  struct Case {
    const char* what;
    std::vector<double> hits;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {"2 s apart, then 5 s after the first", {0.0, 2.0, 5.0}, {1, 1, 2}},
      {"just inside and just outside 4.5 s", {0.0, 4.4, 4.6}, {1, 1, 2}},
      {"a hit in the dead time does not extend it", {0.0, 4.0, 4.6, 8.0, 9.2}, {1, 1, 2, 2, 3}},
  };
  AddDialogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
    sparks->Stop(true, platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
    HitBy(car);
    ASSERT_EQ(BusCollisionHandler::TotalTimesHit, n);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(emoji->activeSelf(), n % 3 == 0);
    EXPECT_EQ(smoke->activeSelf(), n > 10);
    emoji->SetActive(false);  // the scene's own emoji hides itself again
    StepFor(4.6);
  }
}

TEST_F(BusCollisionHandlerTest, ACollisionMakesAPassengerComplain) {
  AddDialogue();
  HitBy(car);
  StepFor(0.5);
  ASSERT_EQ(chat.entries(), 1);
  EXPECT_EQ(chat.feedback->text.rfind("Passenger : ", 0), 0u) << chat.feedback->text;
}

TEST_F(BusCollisionHandlerTest, ObjectsOnOtherLayersAreIgnored) {
  AddDialogue();
  platform::GameObject* walker = Create("Walker");
  walker->layer = Layers::Pedestrian;
  HitBy(walker);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 0);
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
  Create("NextBus")->AddComponent<BusCollisionHandler>();
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 0);
}

TEST_F(BusCollisionHandlerTest, ThePhysicalContactOfTheBusBodyIsCounted) {
  AddDialogue();
  auto* busBox = bus->AddComponent<platform::BoxCollider>();
  busBox->size = Vec3{2.5f, 3.0f, 10.0f};
  auto* body = bus->AddComponent<platform::Rigidbody>();
  body->useGravity = false;
  car->transform().SetPosition(Vec3{0.0f, 0.0f, 8.0f});
  car->AddComponent<platform::BoxCollider>()->size = Vec3{2.0f, 1.5f, 4.0f};
  body->SetVelocity(Vec3{0.0f, 0.0f, 5.0f});
  StepFor(1.0);
  EXPECT_EQ(BusCollisionHandler::TotalTimesHit, 1);
  EXPECT_FALSE(handler->canDetectCollision);
}

}  // namespace
