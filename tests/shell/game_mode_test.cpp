/*
 * Checks that the saved number, the GameMode and the scene's name agree, in both directions. One
 * test writes numbers to the store and reads them as modes, another stores a mode and reads its
 * number. The numbers are what a player's store holds, so renumbering the modes would make an old
 * save open a different one.
 */
#include "shell/game_mode.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

class GameModeTest : public testing_support::EngineTest {};

TEST_F(GameModeTest, ReadsTheSavedNumberAndNamesItsScene) {
  struct Case {
    int saved;
    game::GameMode mode;
    std::string_view scene;
  };
  const Case cases[] = {
      {1, game::GameMode::Career, "CareerMode"},
      {2, game::GameMode::DrivingSchool, "DrivingSchoolMode"},
      {3, game::GameMode::Free, "FreeMode"},
      {4, game::GameMode::OpenWorld, "OpenWorld"},
      {0, game::GameMode::None, ""},
      {-7, game::GameMode::None, ""},
      {99, game::GameMode::None, ""},
  };
  // Numbers outside 1 to 4, negative ones included, give None and an empty scene name, not the
  // nearest mode.
  for (const Case& c : cases) {
    platform::PrefsStore::SetInt(game::prefs_keys::kMode, c.saved);
    EXPECT_EQ(game::CurrentGameMode(), c.mode) << c.saved;
    EXPECT_EQ(game::SceneOfGameMode(game::CurrentGameMode()), c.scene) << c.saved;
  }
}

TEST_F(GameModeTest, StoresTheModeUnderItsNumber) {
  game::StoreGameMode(game::GameMode::DrivingSchool);
  EXPECT_EQ(platform::PrefsStore::GetInt(game::prefs_keys::kMode), 2);
  EXPECT_TRUE(game::InGameMode(game::GameMode::DrivingSchool));
}

TEST_F(GameModeTest, AbsentOrWrongTypedModeIsNone) {
  platform::PrefsStore::DeleteKey(game::prefs_keys::kMode);
  EXPECT_EQ(game::CurrentGameMode(), game::GameMode::None);
  // The text "1" is not converted: if it were, the mode would be Career.
  platform::PrefsStore::SetString(game::prefs_keys::kMode, "1");
  EXPECT_EQ(game::CurrentGameMode(), game::GameMode::None);
}

}  // namespace
