// A bump of the player's bus against a building, in every scene the bus drives in: the career
// counts it for the passengers' complaints, the scenes without passengers take it quietly.
#include <gtest/gtest.h>

#include <string>

#include "career/game_controller.h"
#include "career/passenger_dialogue.h"
#include "platform/core/platform.h"
#include "platform/physics/collision.h"
#include "platform/physics/layers.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace {

using platform::GameObject;
namespace keys = game::prefs_keys;

constexpr const char* kMissingDialogue = "PassengerDialogue script not found!";

class BusBumpsTest : public testing_support::GameSceneTest {
 protected:
  /// Loads `scene` in its mode and steps until the player's bus is on the road.
  GameObject* DriveIn(const char* scene, int mode) {
    platform::PrefsStore::SetInt(keys::kMode, mode);
    platform::PrefsStore::SetInt(keys::kCurrentLevel, 1);
    GameObject* bus = LoadWithBus(scene);
    EXPECT_NE(bus, nullptr) << scene << " spawned no bus";
    return bus;
  }

  /// Tells every component of `bus` that it ran into a wall, as a contact would.
  void Bump(GameObject& bus) {
    GameObject* wall = Create("Wall");
    wall->layer = platform::Layers::Building;
    platform::Collision collision;
    collision.gameObject = wall;
    collision.transform = &wall->transform();
    for (platform::Behaviour* b : bus.GetComponents<platform::Behaviour>()) {
      b->OnCollisionEnter(collision);
    }
    Step();
  }
};

TEST_F(BusBumpsTest, ScenesWithoutPassengersTakeABumpWithoutComplaint) {
  const struct {
    const char* scene;
    int mode;
  } cases[] = {{game::scenes::kFreeMode, 3}, {game::scenes::kOpenWorld, 3}};
  for (const auto& c : cases) {
    GameObject* bus = DriveIn(c.scene, c.mode);
    if (!bus) continue;
    Bump(*bus);
    EXPECT_FALSE(LogContains(kMissingDialogue)) << c.scene;
  }
}

TEST_F(BusBumpsTest, TheCareerStillReportsItsMissingDialogue) {
  GameObject* bus = DriveIn(game::scenes::kCareerMode, 1);
  ASSERT_NE(bus, nullptr);
  ASSERT_TRUE(game::PassengerDialogue::_instance) << "the career's passengers talk";
  Bump(*bus);
  EXPECT_FALSE(LogContains(kMissingDialogue));

  // A career scene that lost its dialogue says so on the next bump.
  StepFor(5.0);  // past the dead time after the first bump
  platform::DestroyImmediate(game::PassengerDialogue::_instance.get());
  Bump(*bus);
  EXPECT_TRUE(LogContains(kMissingDialogue));
}

}  // namespace
