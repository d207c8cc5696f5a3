// Every key the game reads, holding a value it did not write (absent, another type,
// negative, zero, huge, NaN), through the menu and a career level chosen there: no
// crash, no lock-out (level 1 opens and its bus drives), and a line in the log where
// a value was refused. The sanitizer build runs the same table for undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "career/game_controller.h"
#include "menu/main_menu_controller.h"
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_button.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace {

using platform::PrefsStore;
namespace keys = game::prefs_keys;

/// The keys the menu and the career scene read.
const std::vector<std::string>& KeysRead() {
  // Built on the first call and kept to the end of the run, so the reference handed out stays
  // valid. A key added to the menu or the career scene has to be added here too, or no test puts a
  // bad value under it.
  static const std::vector<std::string> keys = {keys::kFirstTime,
                                                keys::kMode,
                                                keys::kControls,
                                                keys::kMusic,
                                                keys::kSound,
                                                keys::kGraphics,
                                                keys::kCoins,
                                                keys::kSelectedBus,
                                                keys::kCurrentLevel,
                                                keys::kLevelsCleared,
                                                keys::kDrivingSchoolLevel,
                                                keys::kSkipCutScene,
                                                keys::kPersonalizedAds,
                                                keys::kKeyBindings,
                                                keys::kSteeringSensitivity,
                                                keys::Bus(0),
                                                keys::Bus(1),
                                                keys::CareerLevelCompleted(1)};
  return keys;
}

// One column of the table: the name ends up in the test's name and decides whether a log line is
// expected, and the function puts the value under whatever key it is given.
struct StoredValue {
  const char* name;
  std::function<void(const std::string&)> store;
};

// The float 3e38 is still finite, just under the largest a float can hold, so it tries the range
// checks and not the handling of infinity. NaN fails every ordered comparison, so a clamp written
// with plain less-than tests can let it through.
const StoredValue kValues[] = {
    {"absent", [](const std::string& k) { PrefsStore::DeleteKey(k); }},
    {"text", [](const std::string& k) { PrefsStore::SetString(k, "x"); }},
    {"negative", [](const std::string& k) { PrefsStore::SetInt(k, -1); }},
    {"zero", [](const std::string& k) { PrefsStore::SetInt(k, 0); }},
    {"smallest",
     [](const std::string& k) { PrefsStore::SetInt(k, std::numeric_limits<int>::min()); }},
    {"largest",
     [](const std::string& k) { PrefsStore::SetInt(k, std::numeric_limits<int>::max()); }},
    {"huge float", [](const std::string& k) { PrefsStore::SetFloat(k, 3e38f); }},
    {"NaN", [](const std::string& k) { PrefsStore::SetFloat(k, std::nanf("")); }},
};

// Each stored value becomes a test of its own, with a fresh SetUp, so a value that breaks the game
// does not keep the others from being tried.
class SavedStateTableTest : public testing_support::GameSceneTest,
                            public testing::WithParamInterface<StoredValue> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    frameTime = 0.05f;
  }
};

TEST_P(SavedStateTableTest, TheMenuAndLevelOnePlayWhateverTheStoreHolds) {
  // Every key gets the same value, and before the menu loads, so that the scene meets it at its
  // first read. A failure therefore names the kind of value but not the key at fault.
  for (const std::string& key : KeysRead()) GetParam().store(key);
  platform::SceneManager::LoadScene(game::scenes::kMainMenu);
  StepFrames(3);
  // Play, the career's card, the bus on show.
  game::mainMenuController* menu = game::mainMenuController::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->landingPanelFunction(4);
  StepFrames(3);
  menu->modeSelectionFunction(1);
  StepFrames(2);
  menu->SelectBus();

  platform::GameObject* level1 =
      platform::FindObject("Canvas/CareerLevels/List/Content/Level1", true);
  ASSERT_NE(level1, nullptr);
  auto* button = level1->GetComponent<platform::Button>();
  // Checked before the click is invoked, so a locked level is reported here and not later as a
  // panel that never came.
  ASSERT_TRUE(button && button->interactable) << "level 1 is locked";
  // A music or sound level of any size or type must still end as a finite volume from 0 to 1. It
  // is looked at again inside the level, as loading a scene may set it anew.
  EXPECT_TRUE(std::isfinite(platform::AudioListener::volume));
  EXPECT_GE(platform::AudioListener::volume, 0.0f);
  EXPECT_LE(platform::AudioListener::volume, 1.0f);
  button->onClick.Invoke();

  // Through the loading panel into the level, as far as its instruction.
  for (int i = 0; i < 600 && !platform::FindObject("Canvas/InstructionPanel", false); ++i) Step();
  // The loop above also ends when its 600 steps run out, so the panel is looked up once more to
  // tell arrival from giving up.
  ASSERT_NE(platform::FindObject("Canvas/InstructionPanel", false), nullptr)
      << "level 1 never showed its instruction";
  ASSERT_TRUE(game::GameController::playerRef) << "level 1 has no bus";
  EXPECT_TRUE(std::isfinite(platform::AudioListener::volume));
  // Absent leaves nothing to refuse, and zero is not required to be refused. For the other values
  // one line from any of the keys is enough to pass.
  if (std::string(GetParam().name) != "absent" && std::string(GetParam().name) != "zero") {
    EXPECT_TRUE(LogContains("Saved ")) << "no line says which saved value was refused";
  }
}

// GoogleTest takes only letters, digits and underscores in a test's name, so "huge float" has to
// become "huge_float". The names must also differ from one another, or the suite can't be
// registered.
INSTANTIATE_TEST_SUITE_P(Values, SavedStateTableTest, testing::ValuesIn(kValues),
                         [](const testing::TestParamInfo<StoredValue>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

}  // namespace
