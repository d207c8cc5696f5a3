// The small trigger components of the open world's missions: the checkpoint chain, the
// parking bay, the finish, the career-level marker and the guide arrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/game_controller.h"
#include "modes/check_point_loader.h"
#include "modes/checkpoints_loader.h"
#include "modes/complete_mission.h"
#include "modes/enter_checkpoint.h"
#include "modes/guide_arrow.h"
#include "modes/parking_clear.h"
#include "open_world_fixture.h"
#include "platform/physics/collider.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using game::CheckpointsLoader;
using game::enterCheckpoint;
using platform::GameObject;
using platform::Vec3;

// Builds trigger components in small scenes and calls OnTriggerEnter directly instead of going
// through physics, so each test decides who arrives and when.
class MissionPointsTest : public testing_support::EngineTest {
 protected:
  // Makes a new object on each call, even for a tag used before, so two calls stand for two
  // separate visitors.
  platform::BoxCollider* Visitor(const std::string& tag) {
    GameObject* go = Create("Visitor" + tag);
    go->tag = tag;
    return go->AddComponent<platform::BoxCollider>();
  }

  /// A chain of `count` checkpoints under a hidden parent; the last is hidden too when
  /// `lastHidden`, so each comes up in its turn.
  void BuildChain(int count, bool lastHidden) {
    engine().BeginBuild();
    GameObject* parent = Create("Chain");
    chain = parent->AddComponent<CheckpointsLoader>();
    for (int i = 0; i < count; ++i) {
      GameObject* child = Create("Checkpoint" + std::to_string(i + 1), &parent->transform());
      auto* gate = child->AddComponent<enterCheckpoint>();
      // The index is captured by value and recorded from 1, so passing gates[0] adds a 1 to the
      // list.
      gate->onCheckpointEnter.AddListener([this, i] { passed.push_back(i + 1); });
      gates.push_back(gate);
    }
    if (lastHidden) gates.back()->gameObject().SetActive(false);
    // The parent is hidden before the build ends, which leaves it to the test to start the chain
    // by activating it.
    parent->SetActive(false);
    engine().EndBuild();
  }

  // Joins the numbers of the active checkpoints, counted from 1: "13" means the first and the
  // third. It reads each gate's own flag, so a hidden parent makes no difference.
  std::string Shown() const {
    std::string shown;
    for (std::size_t i = 0; i < gates.size(); ++i) {
      if (gates[i]->gameObject().activeSelf()) shown += std::to_string(i + 1);
    }
    return shown;
  }

  CheckpointsLoader* chain = nullptr;
  std::vector<enterCheckpoint*> gates;
  std::vector<int> passed;
};

TEST_F(MissionPointsTest, AChainShowsItsCheckpointsOneAtATimeInOrder) {
  frameTime = 0.1f;
  BuildChain(3, false);
  chain->gameObject().SetActive(true);
  EXPECT_EQ(CheckpointsLoader::CheckpointCount, 3);
  EXPECT_EQ(Shown(), "3") << "the last keeps the scene's visibility";
  // Nothing has come up after 0.85 seconds, but the first checkpoint is there by 1.05: the chain
  // looks about once a second for the one whose turn it is.
  StepFor(0.85);
  EXPECT_EQ(Shown(), "3");
  StepFor(0.2);
  EXPECT_EQ(Shown(), "13");
  platform::BoxCollider* player = Visitor("Player");
  // Passing a gate hides it at once and advances the counter, while the next one waits for the
  // following check.
  gates[0]->OnTriggerEnter(*player);
  EXPECT_EQ(chain->_counter, 1);
  EXPECT_EQ(Shown(), "3");
  StepFor(1.0);
  EXPECT_EQ(Shown(), "23");
  gates[1]->OnTriggerEnter(*player);
  gates[2]->OnTriggerEnter(*player);
  EXPECT_EQ(passed, (std::vector<int>{1, 2, 3}));
  // The counter now stands at 3 and the gates have indexes 0 to 2, so further checks must find
  // nothing to show and leave the counter alone.
  StepFor(3.0);
  EXPECT_EQ(Shown(), "") << "after the last checkpoint the checks show nothing";
  EXPECT_EQ(chain->_counter, 3);
}

TEST_F(MissionPointsTest, AHiddenLastCheckpointComesUpOnlyInItsTurn) {
  frameTime = 0.1f;
  BuildChain(2, true);
  chain->gameObject().SetActive(true);
  StepFor(1.05);
  // With the last one hidden in the scene this reads "1"; a last checkpoint left visible would
  // give "12".
  EXPECT_EQ(Shown(), "1");
  gates[0]->OnTriggerEnter(*Visitor("Player"));
  StepFor(1.0);
  EXPECT_EQ(Shown(), "2");
}

TEST_F(MissionPointsTest, EnablingTheChainAgainStartsItOver) {
  frameTime = 0.1f;
  BuildChain(3, true);
  chain->gameObject().SetActive(true);
  StepFor(1.05);
  gates[0]->OnTriggerEnter(*Visitor("Player"));
  StepFor(1.0);
  // Switching the parent off and on resets the counter, so the chain waits for its first gate
  // again although that gate was passed before.
  chain->gameObject().SetActive(false);
  chain->gameObject().SetActive(true);
  EXPECT_EQ(chain->_counter, 0);
  StepFor(1.05);
  EXPECT_EQ(Shown(), "1");
  // The gate passed before counts again, and only once however many colliders arrive.
  platform::BoxCollider* player = Visitor("Player");
  gates[0]->OnTriggerEnter(*player);
  gates[0]->OnTriggerEnter(*player);
  EXPECT_EQ(chain->_counter, 1);
}

TEST_F(MissionPointsTest, OnlyThePlayersVehiclesPassACheckpoint) {
  BuildChain(2, false);
  chain->gameObject().SetActive(true);
  // Shown by hand, so the refusals are tested on an active gate without waiting for the chain.
  gates[0]->gameObject().SetActive(true);
  for (const char* tag : {"TrafficCar", "Passenger", "Untagged"}) {
    gates[0]->OnTriggerEnter(*Visitor(tag));
  }
  EXPECT_TRUE(passed.empty());
  EXPECT_EQ(chain->_counter, 0);
  for (const char* tag : {"Truck", "PlayerCar"}) {
    // Passing hides the gate, and showing it again makes it ready to count once more. That is why
    // the same gate is recorded twice and the counter reaches 2.
    gates[0]->gameObject().SetActive(true);
    gates[0]->OnTriggerEnter(*Visitor(tag));
  }
  EXPECT_EQ(passed, (std::vector<int>{1, 1}));
  EXPECT_EQ(chain->_counter, 2);
}

TEST_F(MissionPointsTest, ABayRunsItsActionsForThePlayerOnly) {
  auto* bay = Create("Bay")->AddComponent<game::ParkingClear>();
  int reached = 0;
  bay->OnReached.AddListener([&] { ++reached; });
  bay->OnTriggerEnter(*Visitor("TrafficCar"));
  EXPECT_EQ(reached, 0);
  bay->OnTriggerEnter(*Visitor("Player"));
  EXPECT_EQ(reached, 1);
  // Calling the event directly runs the actions with no visitor and therefore no tag check.
  bay->TriggerEvent();
  EXPECT_EQ(reached, 2);
}

// The saved level counts from 1, while the marker index in shown counts from 0.
struct LevelCase {
  int currentLevel;
  int shown;  // -1: none
  std::string warning;
};

class CareerMarkerTest : public MissionPointsTest,
                         public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CareerMarkerTest, TheCurrentCareerLevelsMarkerShows) {
  const LevelCase& c = GetParam();
  // Level 0 leaves the key unsaved, so that case covers a player with no stored progress.
  if (c.currentLevel != 0) {
    platform::PrefsStore::SetInt(game::prefs_keys::kCurrentLevel, c.currentLevel);
  }
  engine().BeginBuild();
  auto* loader = Create("Markers")->AddComponent<game::CheckPointLoader>();
  for (int i = 0; i < 10; ++i) {
    GameObject* marker = Create("Level" + std::to_string(i + 1));
    marker->SetActive(false);
    loader->checkpoints.emplace_back(marker);
  }
  engine().EndBuild();
  Step();
  for (int i = 0; i < 10; ++i) {
    // All ten markers are compared. When shown is -1 no index matches, so none of them may be
    // active.
    EXPECT_EQ(loader->checkpoints[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown) << i;
  }
  if (c.warning.empty()) {
    EXPECT_FALSE(LogContains("Current level index is out of bounds"));
  } else {
    EXPECT_TRUE(LogContains(c.warning));
  }
}

// The index is the level minus 1: level 10 gives 9, the last of ten markers, while 11 gives 10,
// the first outside. An unsaved level gives -1 and is refused like the others out of range.
INSTANTIATE_TEST_SUITE_P(
    Levels, CareerMarkerTest,
    ::testing::Values(LevelCase{0, -1, "Current level index is out of bounds: -1"},
                      LevelCase{1, 0, ""}, LevelCase{10, 9, ""},
                      LevelCase{11, -1, "Current level index is out of bounds: 10"},
                      LevelCase{-5, -1, "Current level index is out of bounds: -6"}));

TEST_F(MissionPointsTest, TheGuideArrowHoversOverThePlayerAndPointsAtTheFirstShownTarget) {
  GameObject* bus = Create("Bus");
  bus->transform().SetPosition(Vec3{10.0f, 0.0f, 10.0f});
  game::GameController::playerRef = bus;
  GameObject* first = Create("First");
  first->transform().SetPosition(Vec3{10.0f, 0.0f, 100.0f});
  GameObject* second = Create("Second");
  second->transform().SetPosition(Vec3{100.0f, 0.0f, 10.0f});
  auto* arrow = Create("Arrow")->AddComponent<game::GuideArrow>();
  arrow->targets = {first, second};
  Step();
  EXPECT_EQ(arrow->transform().position(), (Vec3{10.0f, 6.0f, 10.0f}));
  // The arrow hovers 6 above targets that lie on the ground, yet it has to point level. Tilted
  // straight at a target 90 away, the dot product would be about 0.998 and miss the tolerance.
  EXPECT_NEAR(glm::dot(arrow->transform().forward(), Vec3{0, 0, 1}), 1.0f, 1e-3f);
  first->SetActive(false);
  Step();
  EXPECT_EQ(arrow->CurrentTarget(), second);
  EXPECT_NEAR(glm::dot(arrow->transform().forward(), Vec3{1, 0, 0}), 1.0f, 1e-3f);
  // The player reference is static and would otherwise still be set after this test.
  game::GameController::playerRef.reset();
}

// The finish completes the mission being played at its own point.
class FinishTest : public open_world_testing::OpenWorldTest {};

TEST_F(FinishTest, ThePlayersVehicleAtTheFinishCompletesTheMissionThere) {
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 0);
  Start();
  Accept(2);
  GameObject* finish = Create("Finish");
  finish->transform().SetPositionAndRotation(Vec3{7.0f, 0.0f, 9.0f},
                                             platform::Euler(0.0f, 45.0f, 0.0f));
  auto* complete = finish->AddComponent<game::CompleteMission>();
  GameObject* car = Create("Car");
  car->tag = "TrafficCar";
  // The refused visitor comes first: once the mission is finished, a missing reward would no
  // longer prove anything about the tag.
  complete->OnTriggerEnter(*car->AddComponent<platform::BoxCollider>());
  EXPECT_EQ(platform::PrefsStore::GetInt(game::prefs_keys::kCoins), 0);
  complete->OnTriggerEnter(ColliderOf(world->_playerBus.get()));
  EXPECT_EQ(platform::PrefsStore::GetInt(game::prefs_keys::kCoins), 500);
  // The vehicle is set down 2 above the finish point.
  EXPECT_EQ(world->_playerBus->transform().position(), (Vec3{7.0f, 2.0f, 9.0f}));
}

}  // namespace
