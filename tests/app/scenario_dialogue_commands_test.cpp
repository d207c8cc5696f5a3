/*
 * Checks the script commands that strike the player bus, count its hits and inspect walkers, using
 * small scenes built by hand. The commands reach the bus through the static player reference and
 * find walkers by object path, then work on the real collision handler and passenger components.
 * Results come back as a failure message, empty on success, or as JSON printed to the fixture's
 * output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_commands.h"
#include "career/bus_collision_handler.h"
#include "career/game_controller.h"
#include "career/passenger_dialogue.h"
#include "career/passengers.h"
#include "platform/physics/layers.h"
#include "scenario_fixture.h"

namespace game::app {
namespace {

class DialogueCommandsTest : public ScenarioCommandsTest {
 protected:
  void SetUp() override {
    ScenarioCommandsTest::SetUp();
    RegisterDialogueCommands(registry);
  }
  void TearDown() override {
    // The static reference points at an object of this test's scene, so it is dropped before the
    // base tear-down to keep it from dangling.
    GameController::playerRef = nullptr;
    ScenarioCommandsTest::TearDown();
  }
};

// Builds the scene piece by piece, so that the missing bus, the missing handler and the missing
// target each give their own message before a hit succeeds.
TEST_F(DialogueCommandsTest, BusHitsCountThroughTheCollisionHandler) {
  EXPECT_EQ(Run("bus hit Traffic/Car"), "no player bus is in the scene");

  platform::GameObject* bus = Create("Bus");
  GameController::playerRef = bus;
  EXPECT_EQ(Run("bus hit Traffic/Car"), "the player bus has no collision handler");

  auto* handler = bus->AddComponent<BusCollisionHandler>();
  // The handler counts objects whose layer is in this mask; the car below is put on the same
  // layer, otherwise its hits would be ignored.
  handler->collisionLayer = platform::LayerMask::Bit(platform::Layers::Traffic);
  Create("Voices")->AddComponent<PassengerDialogue>();
  platform::GameObject* traffic = Create("Traffic");
  Create("Car", &traffic->transform())->layer = platform::Layers::Traffic;

  EXPECT_EQ(Run("bus hit Traffic/Taxi"), "no object at \"Traffic/Taxi\"");
  // The order matters, as the lines share one bus. No time passes between the two hits, so the
  // second is accepted as a command but not counted, and `hits >= 2` finds 1.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"bus hit Traffic/Car", ""},
      {"expect hits == 1", ""},
      {"bus hit Traffic/Car", ""},  // inside the dead time
      {"expect hits >= 2", "found 1"},
      {"expect hits about 1", "expected: expect hits ==|!=|<|<=|>|>= N"},
  };
  for (const auto& [line, failure] : cases) EXPECT_EQ(Run(line), failure) << line;

  Run("print dialogue");
  const auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["dialogue"]["timesHit"], 1);
  // The clock has not moved since the counted hit, so the handler is still deaf to new ones.
  EXPECT_EQ(j["dialogue"]["canDetectCollision"], false);
  EXPECT_TRUE(j["dialogue"]["feedback"].is_null());
}

TEST_F(DialogueCommandsTest, WalkerStates) {
  engine().BeginBuild();
  platform::GameObject* walkerObject = Create("Walker");
  auto* walker = walkerObject->AddComponent<Passengers>();
  platform::GameObject* point = Create("Waypoint");
  point->transform().SetPosition(platform::Vec3{0.0f, 0.0f, 10.0f});
  // The waypoint is handed over before EndBuild, so the walker has a target when the build ends
  // and reports walking.
  walker->targetWaypoints.emplace_back(&point->transform());
  engine().EndBuild();
  // An object that exists but has no Passengers component, for the case where the path is right
  // and the kind is wrong.
  Create("Bench");

  const std::vector<std::pair<const char*, const char*>> cases = {
      {"expect walker Walker walking", ""},
      {"expect walker Walker stopped", "found walking"},
      {"expect walker Walker asleep", "expected: expect walker PATH walking|stopped|ragdoll"},
      {"expect walker Bench walking", "Bench is no walker"},
  };
  for (const auto& [line, failure] : cases) EXPECT_EQ(Run(line), failure) << line;

  walker->TurnOnRagdoll();
  EXPECT_EQ(Run("expect walker Walker ragdoll"), "");
  Run("print walker Walker");
  const auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["state"], "ragdoll");
  // No frame was stepped, so the walker is still on its first waypoint, index 0.
  EXPECT_EQ(j["waypoint"], 0);
}

}  // namespace
}  // namespace game::app
