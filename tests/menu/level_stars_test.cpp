/*
 * Checks that a row of stars lights up from the left, one for each cleared shooting level, within
 * fixed limits.
 */
#include "menu/level_stars.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
namespace prefs_keys = game::prefs_keys;

namespace {

class LevelStarsTest : public testing_support::EngineTest {};

TEST_F(LevelStarsTest, OneStarPerClearedLevelAndNeverMoreThanTwenty) {
  const struct {
    int cleared;
    int shown;
  } cases[] = {{0, 0}, {3, 3}, {20, 20}, {25, 20}, {-4, 0}};
  for (const auto& c : cases) {
    PrefsStore::SetInt(prefs_keys::kShootingLevelsCleared, c.cleared);
    engine().BeginBuild();
    GameObject* row = Create("Stars");
    auto* stars = row->AddComponent<game::LevelStars>();
    // Two stars more than the limit are made, so that a count of 25 shows the cap of 20 comes from
    // the component and not from the end of the list. They all start hidden, which makes the -4
    // row expect none.
    for (int i = 0; i < 22; ++i) {
      GameObject* star = Create("Star" + std::to_string(i), &row->transform());
      star->SetActive(false);
      stars->YellowStars.push_back(star);
    }
    engine().EndBuild();
    for (int i = 0; i < 22; ++i) {
      EXPECT_EQ(stars->YellowStars[static_cast<std::size_t>(i)]->activeSelf(), i < c.shown)
          << c.cleared << " cleared, star " << i;
    }
    DestroyImmediate(row);
  }
}

}  // namespace
