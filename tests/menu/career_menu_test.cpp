/*
 * Checks that the career menu turns saved progress, coins and buses into button states and texts,
 * and that a chosen level leads into the career scene. The store is filled first and Build then
 * creates a menu that reads it, so a value written later isn't part of what the menu shows on
 * waking. Presses are made by calling the menu's methods directly, and their effect is read from
 * the store, the panels and the loading panel's transition.
 */
#include "menu/career_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "platform/services/prefs_store.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::CareerMenu;
namespace prefs_keys = game::prefs_keys;

namespace {

class CareerMenuTest : public testing_support::EngineTest {
 protected:
  /// A menu of three levels and two buses, woken with the saved state as it is now.
  void Build() {
    engine().BeginBuild();
    GameObject* canvas = Create("Canvas");
    menu = canvas->AddComponent<CareerMenu>();
    for (int i = 0; i < 3; ++i) {
      GameObject* button = Create("Level" + std::to_string(i + 1), &canvas->transform());
      menu->levelButtons.push_back(button->AddComponent<Button>());
      menu->levelStatus.push_back(Create("Status", &button->transform())->AddComponent<Text>());
    }
    for (int n = 0; n < 2; ++n) {
      GameObject* button = Create("Bus" + std::to_string(n + 1), &canvas->transform());
      menu->busButtons.push_back(button->AddComponent<Button>());
      menu->busSelected.push_back(Create("Selected", &button->transform()));
    }
    menu->coins = Create("Coins", &canvas->transform())->AddComponent<Text>();
    levels = Create("Levels", &canvas->transform());
    buses = Create("Buses", &canvas->transform());
    menu->levelsPanel = levels;
    menu->busesPanel = buses;
    loading = Create("LoadingPanelAnimated", &canvas->transform());
    loading->AddComponent<game::SceneTransition>();
    // The loading panel starts hidden, so finding it active later proves that PlayLevel showed it.
    loading->SetActive(false);
    menu->loadingPanel = loading;
    menu->careerScene = "CareerMode";
    engine().EndBuild();
  }

  // Levels count from 1 and the lists from 0, so level 1 is entry 0.
  std::string Status(int level) const {
    return menu->levelStatus[static_cast<std::size_t>(level - 1)]->text;
  }
  bool Unlocked(int level) const {
    return menu->levelButtons[static_cast<std::size_t>(level - 1)]->interactable;
  }

  CareerMenu* menu = nullptr;
  GameObject* levels = nullptr;
  GameObject* buses = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(CareerMenuTest, ShowsTheSavedProgressWhenItWakes) {
  // The stored number is the highest level open for play: with 2, levels 1 and 2 are unlocked and
  // 3 is locked. "COMPLETED" comes from a key of its own per level, which is why level 2 still
  // reads "PLAY".
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, 2);
  PrefsStore::SetInt(prefs_keys::CareerLevelCompleted(1), 1);
  PrefsStore::SetInt(prefs_keys::kCoins, 1250);
  PrefsStore::SetInt(prefs_keys::Bus(0), 1);
  PrefsStore::SetInt(prefs_keys::kSelectedBus, 0);
  Build();

  EXPECT_EQ(Status(1), "COMPLETED");
  EXPECT_EQ(Status(2), "PLAY");
  EXPECT_EQ(Status(3), "LOCKED");
  EXPECT_TRUE(Unlocked(1));
  EXPECT_TRUE(Unlocked(2));
  EXPECT_FALSE(Unlocked(3));
  EXPECT_EQ(menu->coins->text, "1250");
  EXPECT_TRUE(menu->busButtons[0]->interactable);
  EXPECT_FALSE(menu->busButtons[1]->interactable) << "bus 1 is not owned";
  EXPECT_TRUE(menu->busSelected[0]->activeSelf());
  EXPECT_FALSE(menu->busSelected[1]->activeSelf());
}

TEST_F(CareerMenuTest, ChoosingABusSavesItAndMovesTheMark) {
  // Both buses are owned here, so the choice of bus 1 isn't held back by ownership.
  PrefsStore::SetInt(prefs_keys::Bus(0), 1);
  PrefsStore::SetInt(prefs_keys::Bus(1), 1);
  Build();
  menu->SelectBus(1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedBus), 1);
  EXPECT_FALSE(menu->busSelected[0]->activeSelf());
  EXPECT_TRUE(menu->busSelected[1]->activeSelf());
}

TEST_F(CareerMenuTest, AChosenLevelLeadsIntoTheCareerSceneOnce) {
  // All three levels are open, so the second press, on level 3, can't be put down to a locked
  // level.
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, 3);
  Build();
  // The time scale is global and 0 means paused; PlayLevel has to set it back to 1.
  Time::timeScale = 0.0f;

  menu->PlayLevel(2);
  EXPECT_EQ(game::CurrentGameMode(), game::GameMode::Career);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kCurrentLevel), 2);
  EXPECT_FALSE(levels->activeSelf());
  EXPECT_FALSE(buses->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(loading->GetComponent<game::SceneTransition>()->nextSceneName, "CareerMode");
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f) << "a paused menu must not freeze the loading panel";

  menu->PlayLevel(3);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kCurrentLevel), 2) << "a second press changes nothing";
}

// Whatever "levelsCleared" holds, level 1 can be played.
TEST_F(CareerMenuTest, LevelOneIsAlwaysUnlocked) {
  // Covers zero, a negative number, the lowest int (from which nothing can be subtracted without
  // overflow), values stored as another type, and no key at all. The string "3" and the float 2.0
  // must not count as progress, so level 2 stays locked in each case.
  const std::function<void()> stored[] = {
      [] { PrefsStore::SetInt(prefs_keys::kLevelsCleared, 0); },
      [] { PrefsStore::SetInt(prefs_keys::kLevelsCleared, -3); },
      [] { PrefsStore::SetInt(prefs_keys::kLevelsCleared, std::numeric_limits<int>::min()); },
      [] { PrefsStore::SetString(prefs_keys::kLevelsCleared, "3"); },
      [] { PrefsStore::SetFloat(prefs_keys::kLevelsCleared, 2.0f); },
      [] { PrefsStore::DeleteKey(prefs_keys::kLevelsCleared); },
  };
  for (std::size_t i = 0; i < std::size(stored); ++i) {
    SCOPED_TRACE("levelsCleared case " + std::to_string(i));
    // Clears what the last case left. Build then makes a fresh canvas and points menu at it, so
    // the checks read the new menu.
    PrefsStore::DeleteAll();
    stored[i]();
    Build();
    EXPECT_TRUE(Unlocked(1));
    EXPECT_EQ(Status(1), "PLAY");
    EXPECT_FALSE(Unlocked(2));
  }
}

// A saved bus the menu doesn't have shows as bus 0, which the level then spawns.
TEST_F(CareerMenuTest, ASavedBusOutsideTheListShowsBusZero) {
  // The menu has two buses, so 2 is the first index past the end.
  for (int saved : {2, -1, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(saved);
    PrefsStore::DeleteAll();
    PrefsStore::SetInt(prefs_keys::kSelectedBus, saved);
    Build();
    EXPECT_TRUE(menu->busSelected[0]->activeSelf());
    EXPECT_FALSE(menu->busSelected[1]->activeSelf());
  }
}

}  // namespace
