/*
 * Checks what the menu's start-up component writes to the preference store and which volumes it
 * applies from it. A test prepares the store, calls Build to create the component with its music
 * source, then reads back the keys, the source's volume and the global listener volume. The store
 * outlives a Build, so building again over the same keys stands for a later start of the game. The
 * fixture's music pointer moves to the newest source with each Build.
 */
#include "menu/menu_bootstrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::MenuBootstrap;
namespace prefs_keys = game::prefs_keys;

namespace {

class MenuBootstrapTest : public testing_support::EngineTest {
 protected:
  // The music source is assigned before EndBuild. The tests read the store right after this
  // returns, with no frame stepped, so they rely on the start-up work being finished by then.
  MenuBootstrap* Build() {
    engine().BeginBuild();
    GameObject* menu = Create("MenuBootstrap");
    music = Create("MenuMusic")->AddComponent<AudioSource>();
    // No volume check expects 0.3 on the source, so a stored volume that was never applied shows
    // up as a failure.
    music->volume = 0.3f;
    auto* bootstrap = menu->AddComponent<MenuBootstrap>();
    bootstrap->menuMusic = music;
    engine().EndBuild();
    return bootstrap;
  }

  AudioSource* music = nullptr;
};

TEST_F(MenuBootstrapTest, AFreshInstallGetsItsFirstValuesOnce) {
  Build();
  const struct {
    const char* key;
    int value;
  } ints[] = {{prefs_keys::kFirstTime, 1},
              {prefs_keys::kLevelsCleared, 1},
              {prefs_keys::kDrivingSchoolLevel, 1},
              {prefs_keys::kControls, 2},
              {prefs_keys::kCoins, MenuBootstrap::kStartingCoins}};
  for (const auto& expected : ints) {
    EXPECT_EQ(PrefsStore::GetInt(expected.key), expected.value) << expected.key;
  }
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::Bus(0)), 1);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kMusic), 1.0f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kSound), 1.0f);

  // The player spends and turns the music down; the next start keeps both.
  PrefsStore::SetInt(prefs_keys::kCoins, 40);
  PrefsStore::SetFloat(prefs_keys::kMusic, 0.25f);
  PrefsStore::SetFloat(prefs_keys::kSound, 0.5f);
  MenuBootstrap* again = Build();
  // firstTime is already 1, so a direct call reports that there is nothing to do, and the 40 coins
  // stay.
  EXPECT_FALSE(again->FirstRunInitialisation());
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kCoins), 40);
  EXPECT_FLOAT_EQ(music->volume, 0.25f) << "the menu music plays at the stored volume";
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
}

// A store that holds a player's progress but not "firstTime" 1 (lost, damaged,
// written by hand): the first-run step runs, and lowers nothing.
TEST_F(MenuBootstrapTest, TheFirstRunStepNeverLowersProgressTheStoreHolds) {
  // Four stores without the integer 1: the key missing, 0, 2, and the text "1", which has the
  // wrong type and so does not count as a finished first run.
  const std::function<void()> firstTimes[] = {
      [] {},
      [] { PrefsStore::SetInt(prefs_keys::kFirstTime, 0); },
      [] { PrefsStore::SetInt(prefs_keys::kFirstTime, 2); },
      [] { PrefsStore::SetString(prefs_keys::kFirstTime, "1"); },
  };
  for (std::size_t i = 0; i < std::size(firstTimes); ++i) {
    SCOPED_TRACE("firstTime case " + std::to_string(i));
    // Without this the firstTime 1 written by the previous case would remain, and the missing-key
    // case would skip the first-run step.
    PrefsStore::DeleteAll();
    firstTimes[i]();
    PrefsStore::SetInt(prefs_keys::kCoins, 250);
    PrefsStore::SetInt(prefs_keys::kLevelsCleared, 6);
    PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 4);
    PrefsStore::SetInt(prefs_keys::kControls, 3);
    PrefsStore::SetFloat(prefs_keys::kMusic, 0.3f);
    PrefsStore::SetInt(prefs_keys::CareerLevelCompleted(5), 1);
    Build();
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kFirstTime), 1);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kCoins), 250);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kLevelsCleared), 6);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 4);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kControls), 3);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kMusic), 0.3f);
    // Sound and bus 0 were not stored above, so they receive their first values while the stored
    // keys keep theirs: the step decides key by key.
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kSound), 1.0f);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::Bus(0)), 1);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::CareerLevelCompleted(5)), 1);
  }
  // Progress below the first values is raised to them.
  PrefsStore::DeleteAll();
  // -4 lies below the first value 1 and is raised to it. The text "7" is no integer entry, so it
  // is replaced by 1 instead of being read as level 7.
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, -4);
  PrefsStore::SetString(prefs_keys::kDrivingSchoolLevel, "7");
  Build();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kLevelsCleared), 1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 1);
}

TEST_F(MenuBootstrapTest, StoredVolumesAreClampedOnReadingAndWrittenBackSound) {
  // Volumes are held to 0..1: 5 and infinity come down to 1, -1 goes up to 0, and 0.4 is
  // untouched. Comparisons with NaN are false, so a clamp built on them alone could let it
  // through; the expected result is full volume.
  const struct {
    float stored;
    float applied;
  } cases[] = {{5.0f, 1.0f},
               {-1.0f, 0.0f},
               {std::nanf(""), 1.0f},
               {0.4f, 0.4f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PrefsStore::DeleteAll();
    // Marks the first run as done, so the results come from reading the volumes and not from
    // filling in first values.
    PrefsStore::SetInt(prefs_keys::kFirstTime, 1);
    PrefsStore::SetFloat(prefs_keys::kMusic, c.stored);
    PrefsStore::SetFloat(prefs_keys::kSound, c.stored);
    Build();
    EXPECT_FLOAT_EQ(music->volume, c.applied);
    EXPECT_FLOAT_EQ(AudioListener::volume, c.applied);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kMusic), c.applied);
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kSound), c.applied);
  }
}

}  // namespace
