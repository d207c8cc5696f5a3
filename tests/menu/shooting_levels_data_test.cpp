/*
 * Checks that the saved shooting level selects which content object becomes active. Each case
 * stores a level, builds three hidden contents, applies the level and looks at which one is shown.
 */
#include "menu/shooting_levels_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace prefs_keys = game::prefs_keys;

namespace {

class ShootingLevelsDataTest : public testing_support::EngineTest {};

TEST_F(ShootingLevelsDataTest, ShowsTheSavedLevelsContentAndNothingForALevelItLacks) {
  // Levels count from zero, so with three contents 2 is the last valid one. 3 is one past the end
  // and -1 lies before the start; both show nothing.
  const struct {
    int saved;
    int shown;  // -1: none
  } cases[] = {{0, 0}, {2, 2}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) {
    PrefsStore::SetInt(prefs_keys::kCurrentShootingLevel, c.saved);
    engine().BeginBuild();
    GameObject* root = Create("Levels");
    auto* data = root->AddComponent<game::ShootingLevelsData>();
    for (int i = 0; i < 3; ++i) {
      GameObject* content = Create("Level" + std::to_string(i), &root->transform());
      // Starts hidden, so an active content can only have been switched on by the component.
      content->SetActive(false);
      data->LevelsData.push_back(content);
    }
    engine().EndBuild();
    Step();
    EXPECT_EQ(data->level, c.saved);
    data->SetGamePlayBylevel();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(data->LevelsData[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown)
          << "saved " << c.saved << ", content " << i;
    }
    DestroyImmediate(root);
  }
  EXPECT_TRUE(LogContains("Saved level 3 has no content to show"));
}

}  // namespace
