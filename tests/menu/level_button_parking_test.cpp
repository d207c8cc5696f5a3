/*
 * Checks that a parking level button, once it has shown its highlight, leaves it on even after
 * progress moves past its level.
 */
#include "menu/level_button_parking.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace prefs_keys = game::prefs_keys;

namespace {

class LevelButtonParkingTest : public testing_support::EngineTest {};

TEST_F(LevelButtonParkingTest, ItsHighlightStaysOnOnceShown) {
  PrefsStore::SetInt(prefs_keys::kLevelsClearedParking, 3);
  engine().BeginBuild();
  GameObject* go = Create("Level3");
  auto* button = go->AddComponent<game::LevelButtonParking>();
  button->levelIndex = 3;
  GameObject* hover = Create("Hover", &go->transform());
  hover->SetActive(false);
  button->HoverImage = hover;
  engine().EndBuild();
  EXPECT_TRUE(hover->activeSelf());
  // With 4 cleared, level 3 is no longer the matching one. Switching the object off and on gives
  // the button a chance to react, and the highlight must survive that.
  PrefsStore::SetInt(prefs_keys::kLevelsClearedParking, 4);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(hover->activeSelf()) << "the button never hides its highlight itself";
}

}  // namespace
