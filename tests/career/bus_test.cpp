#include "career/bus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/chat_panel_fixture.h"
#include "career/game_controller.h"
#include "career/level_controller.h"
#include "career/passenger.h"
#include "career/passenger_dialogue.h"
#include "career/passenger_queue.h"
#include "career/sitting_passengers.h"
#include "career/stop_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/particle_system.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/engine_fixture.h"
#include "support/flat_ground.h"

namespace {

using platform::Ref;
using platform::Transform;
using platform::Vec3;
using platform::VehicleCamera;

std::shared_ptr<platform::AnimatorController> DoorController() {
  auto c = std::make_shared<platform::AnimatorController>();
  c->AddBool("opengate");
  c->AddState("Closed", 1.0f, true);
  return c;
}

std::shared_ptr<platform::AnimatorController> BusStopWalkController() {
  auto c = std::make_shared<platform::AnimatorController>();
  c->AddBool("IsWalking");
  c->AddState("Idle", 1.0f, true);
  return c;
}

/// A career stop: the city bus with its door, passenger camera, one boarding
/// gate and an exit route; three cast members at the kerb; the level director
/// with the queue and a one-pickup mission; the gameplay controller with its
/// HUD; the dialogue with its chat panel; the stop holder and the player camera.
class BusTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    frameTime = 0.02f;
    testing_support::CreateFlatGround(4000.0f);
    Create("StopPlayer")->AddComponent<game::StopPlayer>();
    camera = Create("PlayerCamera")->AddComponent<VehicleCamera>();
    camera->cameraMode = VehicleCamera::CameraMode::FirstPerson;
    chat = testing_support::ChatPanel::Build();
    Create("PassengerVoices")->AddComponent<game::PassengerDialogue>();

    platform::GameObject* busObject = Create("Bus");
    busObject->tag = "Player";
    vehicle = platform::AddCityBus(*busObject);
    door = Create("Door", &busObject->transform())->AddComponent<platform::Animator>();
    door->runtimeAnimatorController = DoorController();
    passengerCam = Create("PassengerCam", &busObject->transform());
    passengerCam->SetActive(false);
    seated = Create("SeatedFigures", &busObject->transform());
    busObject->AddComponent<game::SittingPassengers>()->PassengersSitting = seated;
    bus = busObject->AddComponent<game::Bus>();
    bus->Gate = door;
    bus->passengerCam = passengerCam;
    // Five waypoints from the kerb at x = 4 in through the door.
    bus->boardingGates.push_back(
        {Route({{4, 0, 2}, {3, 0, 2}, {2, 0, 2}, {1.5f, 0, 2}, {1, 0, 2}})});
    bus->unboardingWaypoints = Route({{1, 0, 2}, {2, 0, 2}, {4, 0, 2}});
    for (int i = 0; i < 3; ++i) {
      Transform& seat = Create("Seat" + std::to_string(i), &busObject->transform())->transform();
      seat.SetLocalPosition(Vec3(0.0f, 1.0f, static_cast<float>(i)));
      bus->InsideBusPositions.emplace_back(&seat);
    }

    for (int i = 0; i < 3; ++i) {
      platform::GameObject* figure = Create("Passenger" + std::to_string(i));
      figure->transform().SetPosition({5.0f + static_cast<float>(i), 0.0f, 2.0f});
      figure->AddComponent<platform::Animator>()->runtimeAnimatorController =
          BusStopWalkController();
      cast.push_back(figure->AddComponent<game::Passenger>());
    }

    BuildGameController();
    BuildLevelController(busObject);
    StepFor(0.5);
    seatedShownEarly = seated->activeSelf();
    StepFor(0.6);  // past the bus's one-second fetch of the cast
    // As if the level had armed its pickup stop; its drop-off stop comes next.
    game::LevelController::Pickupnum = 1;
  }

  void BuildGameController() {
    auto* controller = Create("GameController")->AddComponent<game::GameController>();
    controller->presentLevelTimer = 1000.0f;
    hud = Create("GamePlayPanel");
    controller->gamePlayPanel = hud;
    controller->playerCamera = camera;
    controller->coinsSpread = Create("CoinsSpread");
    controller->coinsSpread->SetActive(false);
    controller->confetti = Create("Confetti");
    controller->confetti->SetActive(false);
    engine().BeginBuild();
    controller->getOnParticle = Create("GetOnParticle")->AddComponent<platform::ParticleSystem>();
    controller->getOnParticle->playOnAwake = false;
    platform::GameObject* getOff = Create("GetOffParticle");
    controller->getOffParticle = getOff->AddComponent<platform::ParticleSystem>();
    controller->getOffParticle->playOnAwake = false;
    effectSound = getOff->AddComponent<platform::AudioSource>();
    effectSound->clip = platform::AudioClip::Silent("getOff", 0.3f);
    engine().EndBuild();
    gameController = controller;
  }

  void BuildLevelController(platform::GameObject* busObject) {
    queue = Create("PassengerQueue")->AddComponent<game::PassengerQueue>();
    auto* director = Create("LevelController")->AddComponent<game::LevelController>();
    director->Test = true;
    director->lvlTest = 0;  // a pick-first level
    director->Player = busObject;
    director->_passengerQueue = queue;
    game::PassengerLevelData mission;
    mission.levelNo = 0;
    mission.instruction = "Pick up the passengers.";
    mission.busPosition = &Create("BusPosition")->transform();
    mission.numOfPicks = 1;
    mission.numOfDrops = 1;
    for (game::Passenger* member : cast) mission.MissionPassengers.emplace_back(member);
    director->missions.push_back(mission);
  }

  std::vector<Ref<Transform>> Route(const std::vector<Vec3>& points) {
    std::vector<Ref<Transform>> route;
    for (const Vec3& p : points) {
      Transform& t = Create("Waypoint")->transform();
      t.SetPosition(p);
      route.emplace_back(&t);
    }
    return route;
  }

  platform::BoxCollider* Volume(const std::string& tag) {
    platform::GameObject* volume = Create(tag + "Volume");
    volume->tag = tag;
    volume->transform().SetPosition(vehicle->transform().position() + Vec3(0.0f, 0.0f, 3.0f));
    auto* box = volume->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(4.0f, 4.0f, 16.0f);
    return box;
  }

  /// Puts the cast inside the bus, hidden, as the level director does before a drop-off stop.
  void SeatCast() {
    for (game::Passenger* member : cast) {
      member->transform().SetParent(&bus->transform(), false);
      member->gameObject().SetActive(false);
    }
  }

  /// Steps frame by frame until `done`; false after `limit` seconds.
  bool StepUntil(const std::function<bool()>& done, double limit) {
    for (double t = 0.0; t < limit; t += frameTime) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  bool held() const { return vehicle->held(); }
  bool doorOpen() const { return door->GetBool("opengate"); }

  VehicleCamera* camera = nullptr;
  testing_support::ChatPanel chat;
  game::GameController* gameController = nullptr;
  platform::GameObject* hud = nullptr;
  platform::AudioSource* effectSound = nullptr;
  game::PassengerQueue* queue = nullptr;
  platform::VehicleController* vehicle = nullptr;
  platform::Animator* door = nullptr;
  platform::GameObject* passengerCam = nullptr;
  platform::GameObject* seated = nullptr;
  game::Bus* bus = nullptr;
  std::vector<game::Passenger*> cast;
  bool seatedShownEarly = true;
};

TEST_F(BusTest, EnteringAStopHoldsTheBusAndOpensTheDoor) {
  struct Case {
    const char* tag;
    const char* speaker;  // null: not a stop
  };
  for (const Case& c : {Case{"BoardingStop", "Driver : "}, Case{"UnboardingStop", "Passenger : "},
                        Case{"Untagged", nullptr}, Case{"CheckPoint", nullptr}}) {
    SCOPED_TRACE(c.tag);
    const bool stop = c.speaker != nullptr;
    platform::BoxCollider* volume = Volume(c.tag);
    bus->OnTriggerEnter(*volume);
    EXPECT_EQ(bus->atStop(), stop);
    EXPECT_EQ(held(), stop);
    EXPECT_EQ(vehicle->canControl, !stop);
    EXPECT_EQ(doorOpen(), stop);
    EXPECT_EQ(passengerCam->activeSelf(), stop);
    EXPECT_EQ(hud->activeSelf(), !stop);
    EXPECT_EQ(volume->gameObject().activeSelf(), !stop);
    EXPECT_EQ(camera->cameraMode == VehicleCamera::CameraMode::ThirdPerson, stop);
    if (!stop) continue;
    // The stop's dialogue begins two seconds in.
    StepFor(2.1);
    EXPECT_EQ(chat.feedback->text.rfind(c.speaker, 0), 0u) << chat.feedback->text;
    // Finish the stop so the next case starts from a free bus.
    ASSERT_TRUE(StepUntil([&] { return !bus->atStop(); }, 15.0));
    EXPECT_TRUE(hud->activeSelf());
    camera->cameraMode = VehicleCamera::CameraMode::FirstPerson;
  }
}

TEST_F(BusTest, TheBusTakesTheCastQueueAndCameraUnlessInFreeDriving) {
  ASSERT_EQ(bus->allPassengers.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bus->allPassengers[i], cast[i]);
  EXPECT_EQ(bus->passengerQueue, queue);
  EXPECT_EQ(bus->cam, camera);

  platform::PrefsStore::SetInt("Mode", 3);
  platform::GameObject* freeBus = Create("FreeBus");
  platform::GameObject* figures = Create("FreeSeatedFigures", &freeBus->transform());
  freeBus->AddComponent<game::SittingPassengers>()->PassengersSitting = figures;
  auto* free = freeBus->AddComponent<game::Bus>();
  StepFor(1.5);
  EXPECT_TRUE(free->allPassengers.empty());
  EXPECT_FALSE(free->passengerQueue);
  EXPECT_FALSE(free->cam);
  EXPECT_FALSE(figures->activeSelf());
}

TEST_F(BusTest, MembersSetOffOnTheStopsRhythm) {
  struct Case {
    const char* tag;
    std::vector<double> starts;  // seconds after entering the volume
  };
  const std::vector<Case> cases = {
      {"BoardingStop", {0.0, 1.2, 2.4}},
      {"UnboardingStop", {1.5, 3.0, 4.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const bool boarding = std::string(c.tag) == "BoardingStop";
    if (!boarding) SeatCast();
    auto started = [&](int i) { return boarding ? cast[i]->isBoarding : cast[i]->isUnboarding; };
    // Nobody may arrive while we watch the start times.
    for (game::Passenger* member : cast) member->movementSpeed = 0.01f;

    const double entered = platform::Time::time;
    bus->OnTriggerEnter(*Volume(c.tag));
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(StepUntil([&] { return started(i); }, 6.0));
      EXPECT_NEAR(platform::Time::time - entered, c.starts[static_cast<std::size_t>(i)], 0.021);
      // A single boarding gate is the door every member uses.
      const auto& expected = boarding ? bus->boardingGates[0].waypoints : bus->unboardingWaypoints;
      EXPECT_EQ(cast[i]->targetWaypoints, expected);
      if (!boarding) {
        EXPECT_TRUE(cast[i]->gameObject().activeSelf());
        EXPECT_EQ(cast[i]->transform().parent(), nullptr);
      }
    }
    if (!boarding) {
      EXPECT_TRUE(held());
    }
    for (game::Passenger* member : cast) member->movementSpeed = 3.0f;
    ASSERT_TRUE(StepUntil([&] { return !bus->atStop(); }, 15.0));
    // Each member played its route's effect once, with the effect's sound.
    const auto& effect = boarding ? gameController->getOnParticle : gameController->getOffParticle;
    EXPECT_GT(effect->totalEmitted(), 0);
    EXPECT_EQ(effectSound->history().size(), boarding ? 3u : 6u);
  }
}

TEST_F(BusTest, TheLastMemberToArriveReleasesTheBusInTheSameStep) {
  // The middle member starts furthest from the door, so it is the last in.
  cast[1]->transform().SetPosition({16.0f, 0.0f, 2.0f});
  bus->OnTriggerEnter(*Volume("BoardingStop"));

  ASSERT_TRUE(StepUntil([&] { return cast[0]->reachedSeat && cast[2]->reachedSeat; }, 10.0));
  EXPECT_FALSE(cast[1]->reachedSeat);
  EXPECT_TRUE(bus->atStop());
  EXPECT_TRUE(held());
  EXPECT_TRUE(doorOpen());

  EXPECT_FALSE(hud->activeSelf());

  ASSERT_TRUE(StepUntil([&] { return cast[1]->reachedSeat; }, 10.0));
  EXPECT_FALSE(bus->atStop());
  EXPECT_FALSE(doorOpen());
  EXPECT_FALSE(passengerCam->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(held());
  EXPECT_FALSE(bus->GetComponent<platform::Rigidbody>()->isKinematic);
  EXPECT_TRUE(vehicle->canControl);
  for (game::Passenger* member : cast) {
    EXPECT_FALSE(member->gameObject().activeSelf());
    EXPECT_EQ(member->transform().parent(), &bus->transform());
  }

  // Half a second later the level director arms the drop-off stop and the coins burst.
  EXPECT_EQ(game::LevelController::afterDropPlacement, 0);
  StepFor(0.46);
  EXPECT_EQ(game::LevelController::afterDropPlacement, 0);
  StepFor(0.06);
  EXPECT_EQ(game::LevelController::afterDropPlacement, 1);
  StepFor(0.52);
  EXPECT_TRUE(gameController->coinsSpread->activeSelf());
}

TEST_F(BusTest, AQuickWalkerDoesNotReleaseTheBusWhileOthersAreStillOut) {
  // Everyone arrived at the stop before; member 0 now stands at the door.
  for (game::Passenger* member : cast) member->reachedSeat = true;
  cast[0]->transform().SetPosition({1.2f, 0.0f, 2.0f});
  bus->boardingGates[0].waypoints = {bus->boardingGates[0].waypoints.back()};

  bus->OnTriggerEnter(*Volume("BoardingStop"));
  StepFor(0.5);
  ASSERT_TRUE(cast[0]->reachedSeat);
  EXPECT_TRUE(bus->atStop());
  EXPECT_TRUE(held());
  ASSERT_TRUE(StepUntil([&] { return !bus->atStop(); }, 10.0));
  EXPECT_TRUE(cast[1]->reachedSeat && cast[2]->reachedSeat);
}

TEST_F(BusTest, AStopWithoutACastLetsTheBusGoAtOnce) {
  bus->allPassengers.clear();
  bus->OnTriggerEnter(*Volume("UnboardingStop"));
  EXPECT_FALSE(bus->atStop());
  EXPECT_FALSE(held());
  EXPECT_TRUE(vehicle->canControl);
  EXPECT_FALSE(doorOpen());
  EXPECT_FALSE(passengerCam->activeSelf());
}

TEST_F(BusTest, ABusWithoutGatesStillFinishesItsStop) {
  bus->boardingGates.clear();
  bus->OnTriggerEnter(*Volume("BoardingStop"));
  ASSERT_TRUE(StepUntil([&] { return !bus->atStop(); }, 5.0));
  EXPECT_TRUE(LogContains("The bus has no boarding gates!"));
  EXPECT_FALSE(held());
}

TEST_F(BusTest, ThePhysicsStepReportsTheStopVolume) {
  platform::BoxCollider* volume = Volume("BoardingStop");
  volume->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(bus->atStop());
  // The volume appears around the standing bus, as the level director arms it.
  volume->gameObject().SetActive(true);
  StepFrames(2);
  EXPECT_TRUE(bus->atStop());
  EXPECT_FALSE(volume->gameObject().activeSelf());
}

TEST_F(BusTest, TheSeatedFiguresShowOneSecondAfterTheBusStarts) {
  EXPECT_FALSE(seatedShownEarly);
  EXPECT_TRUE(seated->activeSelf());
}

// The clock runs out while the cast is still walking: the failure panel is final. The last
// report closes the door but neither brings the HUD back, frees the bus, arms the next stop
// nor plays the coins or the confetti of a clear, whether or not the stop was the last one.
class BusFailedDuringStopTest : public BusTest, public testing::WithParamInterface<bool> {};

TEST_P(BusFailedDuringStopTest, TheFailurePanelStaysFinal) {
  const bool lastStop = GetParam();
  if (lastStop) game::LevelController::afterDropPlacement = 1;
  bus->OnTriggerEnter(*Volume("BoardingStop"));
  StepFor(1.0);
  gameController->LevelFail();
  ASSERT_TRUE(gameController->isLevelOver());

  ASSERT_TRUE(StepUntil([&] { return !bus->atStop(); }, 10.0));
  StepFor(1.5);  // past the director's half second and the coin burst's start
  EXPECT_FALSE(doorOpen());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(held());
  EXPECT_FALSE(vehicle->canControl);
  EXPECT_EQ(game::LevelController::afterDropPlacement, lastStop ? 1 : 0);
  EXPECT_FALSE(gameController->coinsSpread->activeSelf());
  EXPECT_FALSE(gameController->confetti->activeSelf());
  EXPECT_FALSE(gameController->isClearPending());
  EXPECT_EQ(gameController->currentState, game::GameController::GameState::levelfail);

  // A stop volume met after the end starts nothing.
  bus->OnTriggerEnter(*Volume("UnboardingStop"));
  EXPECT_FALSE(bus->atStop());
}

INSTANTIATE_TEST_SUITE_P(StopKinds, BusFailedDuringStopTest, testing::Bool());

}  // namespace
