/*
 * Checks how numbers read from the saved-state store are brought into a range the game can use.
 * Each test writes a raw value through PrefsStore, then reads it back through saved_numbers and
 * compares; some also check the line that is logged about a correction. The fixture opens a new
 * store for every test, while within one test each write to a key replaces the value before it.
 */
#include "shell/saved_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace {

using platform::PrefsStore;
namespace keys = game::prefs_keys;
namespace saved = game::saved_numbers;
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

class SavedNumbersTest : public testing_support::EngineTest {};

TEST_F(SavedNumbersTest, TheCurrentLevelNeverOverflowsIntoALevelIndex) {
  const struct {
    int stored;
    // Stored levels count from 1 and indices from 0, so 10 gives 9. Everything below 1 gives -1;
    // for kMin a plain subtraction would overflow, which is undefined for a signed int.
    int index;
  } cases[] = {{1, 0}, {10, 9}, {0, -1}, {-7, -1}, {kMin, -1}, {kMax, kMax - 1}};
  for (const auto& c : cases) {
    PrefsStore::SetInt(keys::kCurrentLevel, c.stored);
    EXPECT_EQ(saved::CareerLevelIndex(), c.index) << c.stored;
  }
  // A string is refused even when it reads as a number: "3" gives -1, not index 2.
  PrefsStore::SetString(keys::kCurrentLevel, "3");
  EXPECT_EQ(saved::CareerLevelIndex(), -1);
}

TEST_F(SavedNumbersTest, TheSelectedBusFallsBackToBusZero) {
  const struct {
    int stored;
    // With three buses the valid indices are 0 to 2, so a stored 3 is the first one past the end
    // and already falls back.
    int used;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 0}, {kMin, 0}, {kMax, 0}};
  for (const auto& c : cases) {
    PrefsStore::SetInt(keys::kSelectedBus, c.stored);
    EXPECT_EQ(saved::SelectedBus(3), c.used) << c.stored;
  }
  EXPECT_EQ(saved::SelectedBus(0), 0) << "no list: nothing to index";
}

TEST_F(SavedNumbersTest, UnlockedLevelsAreAtLeastOne) {
  // Zero and everything below it are raised to 1, for the career and the driving school alike; a
  // valid 7 passes through unchanged.
  for (int stored : {0, -1, kMin}) {
    PrefsStore::SetInt(keys::kLevelsCleared, stored);
    PrefsStore::SetInt(keys::kDrivingSchoolLevel, stored);
    EXPECT_EQ(saved::CareerLevelsUnlocked(), 1) << stored;
    EXPECT_EQ(saved::DrivingSchoolLevelsUnlocked(), 1) << stored;
  }
  EXPECT_TRUE(LogContains("Saved \"levelsCleared\" unlocks no level; level 1 stays open"));
  PrefsStore::SetInt(keys::kLevelsCleared, 7);
  EXPECT_EQ(saved::CareerLevelsUnlocked(), 7);
}

TEST_F(SavedNumbersTest, VolumesAreWithinZeroAndOne) {
  const struct {
    // NaN compares false with both bounds, so a clamp built on comparisons need not catch it; it
    // gets the default volume. Minus infinity is ordered and clamps to 0 like any other negative
    // value.
    float stored;
    float used;
  } cases[] = {{0.5f, 0.5f},
               {0.0f, 0.0f},
               {1.0f, 1.0f},
               {5.0f, 1.0f},
               {-1.0f, 0.0f},
               {std::nanf(""), saved::kDefaultVolume},
               {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const auto& c : cases) {
    PrefsStore::SetFloat(keys::kMusic, c.stored);
    EXPECT_FLOAT_EQ(saved::Volume(keys::kMusic), c.used) << c.stored;
  }
  EXPECT_TRUE(LogContains("Saved \"music\" volume 5 is not within 0 to 1; 1 is used"));
  PrefsStore::SetInt(keys::kMusic, 1);
  EXPECT_FLOAT_EQ(saved::Volume(keys::kMusic), 1.0f) << "a whole number is a volume too";
  PrefsStore::SetString(keys::kMusic, "loud");
  EXPECT_FLOAT_EQ(saved::Volume(keys::kMusic), saved::kDefaultVolume) << "another kind";
  EXPECT_TRUE(LogContains("Saved \"music\" is not a volume; 1 is used"));
  // A missing key reads as silence, unlike a value of another kind, which gives the default.
  PrefsStore::DeleteKey(keys::kMusic);
  EXPECT_FLOAT_EQ(saved::Volume(keys::kMusic), 0.0f);
}

}  // namespace
