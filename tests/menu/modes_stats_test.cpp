/*
 * Checks how stored progress becomes the "done/total" text on the mode cards. Each case sets or
 * deletes the progress keys, builds the component with its two text objects, steps one frame and
 * compares the texts.
 */
#include "menu/modes_stats.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::ModesStats;
namespace prefs_keys = game::prefs_keys;

namespace {

class ModesStatsTest : public testing_support::EngineTest {};

TEST_F(ModesStatsTest, ProgressReadsAsTheCardsShowIt) {
  // Career progress is shown as stored but capped at its total, so 16 reads "15/15". Shooting
  // progress counts from zero and is shown plus one: 7 reads "8/20" and 19 reads "20/20". A
  // shootingCleared of -1 stands for a missing key, which reads like 0.
  const struct {
    int levelsCleared;
    int shootingCleared;
    const char* career;
    const char* shooting;
  } cases[] = {{1, -1, "1/15", "1/20"},
               {14, 0, "14/15", "1/20"},
               {15, 7, "15/15", "8/20"},
               {16, 19, "15/15", "20/20"}};
  for (const auto& c : cases) {
    PrefsStore::SetInt(prefs_keys::kLevelsCleared, c.levelsCleared);
    if (c.shootingCleared < 0) {
      PrefsStore::DeleteKey(prefs_keys::kShootingLevelsCleared);
    } else {
      PrefsStore::SetInt(prefs_keys::kShootingLevelsCleared, c.shootingCleared);
    }
    engine().BeginBuild();
    GameObject* go = Create("Stats");
    auto* stats = go->AddComponent<ModesStats>();
    stats->CareerMode = Create("Career", &go->transform())->AddComponent<Text>();
    stats->ShootingMode = Create("Shooting", &go->transform())->AddComponent<Text>();
    engine().EndBuild();
    Step();
    EXPECT_EQ(stats->CareerMode->text, c.career) << c.levelsCleared;
    EXPECT_EQ(stats->ShootingMode->text, c.shooting) << c.shootingCleared;
    DestroyImmediate(go);
  }
}

}  // namespace
