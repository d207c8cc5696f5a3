#include "menu/menu_bootstrap.h"

#include <gtest/gtest.h>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::MenuBootstrap;
namespace prefs_keys = game::prefs_keys;

namespace {

class MenuBootstrapTest : public testing_support::EngineTest {
 protected:
  MenuBootstrap* Build() {
    engine().BeginBuild();
    GameObject* menu = Create("MenuBootstrap");
    music = Create("MenuMusic")->AddComponent<AudioSource>();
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
  EXPECT_FALSE(again->FirstRunInitialisation());
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kCoins), 40);
  EXPECT_FLOAT_EQ(music->volume, 0.25f) << "the menu music plays at the stored volume";
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
}

}  // namespace
