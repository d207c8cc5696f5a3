/*
 * Tests the page of school levels: how far it opens from saved progress, how its tabs swap, and
 * how a chosen level starts. Each test writes its preference keys before it calls Build, because
 * the menu is checked straight after waking with whatever is stored then. Build points the
 * fixture's fields at the newest page, so checks made after a second Build see that page alone.
 * Unlocked and Statuses squeeze the buttons and labels into one number and one string for
 * comparison.
 */
#include "menu/driving_school_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/prefs_store.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::DrivingSchoolMenu;
namespace prefs_keys = game::prefs_keys;

namespace {

class DrivingSchoolMenuTest : public testing_support::EngineTest {
 protected:
  /// A page of five levels beside a career page, woken with the saved state as it is now.
  void Build() {
    // The lists and panels are filled in before EndBuild, so the menu has them by the time it
    // wakes.
    engine().BeginBuild();
    GameObject* canvas = Create("Canvas");
    menu = canvas->AddComponent<DrivingSchoolMenu>();
    school = Create("SchoolLevels", &canvas->transform());
    for (int i = 0; i < 5; ++i) {
      GameObject* button = Create("Level" + std::to_string(i + 1), &school->transform());
      // Buttons and labels are pushed in step: index 0 in both lists belongs to level 1.
      menu->levelButtons.push_back(button->AddComponent<Button>());
      menu->levelStatus.push_back(Create("Status", &button->transform())->AddComponent<Text>());
    }
    career = Create("Levels", &canvas->transform());
    buses = Create("Buses", &canvas->transform());
    menu->levelsPanel = school;
    menu->careerPanel = career;
    menu->busesPanel = buses;
    loading = Create("LoadingPanelAnimated", &canvas->transform());
    loading->AddComponent<game::SceneTransition>();
    // Hidden at the start, so that finding it shown later proves a level was started.
    loading->SetActive(false);
    menu->loadingPanel = loading;
    menu->schoolScene = "DrivingSchoolMode";
    engine().EndBuild();
  }

  std::string Statuses() const {
    std::string out;
    for (const auto& t : menu->levelStatus) out += (out.empty() ? "" : " ") + t->text;
    return out;
  }
  int Unlocked() const {
    int n = 0;
    for (const auto& b : menu->levelButtons) n += b->interactable ? 1 : 0;
    return n;
  }

  DrivingSchoolMenu* menu = nullptr;
  GameObject* school = nullptr;
  GameObject* career = nullptr;
  GameObject* buses = nullptr;
  GameObject* loading = nullptr;
};

TEST_F(DrivingSchoolMenuTest, LevelsOpenAsFarAsTheSchoolHasBeenCleared) {
  // In these rows the open count is the larger of the two stored numbers, held between 1 and 5:
  // {3, 0} opens 3, {-5, 0} still opens 1, and {9, 9} opens 5 because there are five buttons.
  struct Case {
    int level;    // "DrivingSchoolLevel", 0 for absent
    int cleared;  // "DrivingSchoolLevelsCleared", 0 for absent
    int unlocked;
  };
  // Replaying level 2 after clearing three sets the level to play back to 2; the
  // levels cleared stay open.
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{4, 4, 4}, Case{2, 4, 4}, Case{3, 0, 3},
                 Case{-5, 0, 1}, Case{9, 9, 5}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.cleared));
    PrefsStore::DeleteAll();
    // A 0 in the table leaves the key out, so those rows test an absent key and not a stored zero.
    if (c.level) PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, c.level);
    if (c.cleared) PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevelsCleared, c.cleared);
    Build();
    EXPECT_EQ(Unlocked(), c.unlocked);
    // The count alone would accept the wrong buttons, so each index is compared too.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(menu->levelButtons[static_cast<std::size_t>(i)]->interactable, i < c.unlocked);
    }
  }
  PrefsStore::DeleteAll();
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevelsCleared, 3);
  // Completion marks are separate from the cleared count: level 3 is open without a mark and reads
  // PLAY.
  PrefsStore::SetInt(prefs_keys::LevelCompleted(1), 1);
  PrefsStore::SetInt(prefs_keys::LevelCompleted(2), 1);
  Build();
  EXPECT_EQ(Statuses(), "COMPLETED COMPLETED PLAY LOCKED LOCKED");
}

TEST_F(DrivingSchoolMenuTest, TheTabsShowOnePageAtATimeTheCareerFirst) {
  Build();
  EXPECT_TRUE(career->activeSelf());
  EXPECT_FALSE(school->activeSelf());
  menu->ShowSchool(true);
  EXPECT_FALSE(career->activeSelf());
  EXPECT_TRUE(school->activeSelf());
  menu->ShowSchool(false);
  EXPECT_TRUE(career->activeSelf());
  EXPECT_FALSE(school->activeSelf());
}

TEST_F(DrivingSchoolMenuTest, AChosenLevelStoresTheSchoolAndGoesThroughTheLoadingPanelOnce) {
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 4);
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevelsCleared, 4);
  Build();
  menu->ShowSchool(true);
  menu->PlayLevel(5);  // locked: nothing happens
  EXPECT_FALSE(loading->activeSelf());
  // A stopped clock makes the later check for 1 meaningful: PlayLevel has to set time running
  // again.
  Time::timeScale = 0.0f;
  menu->PlayLevel(3);
  EXPECT_EQ(game::CurrentGameMode(), game::GameMode::DrivingSchool);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kMode), 2);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 3);
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(loading->GetComponent<game::SceneTransition>()->nextSceneName, "DrivingSchoolMode");
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(school->activeSelf());
  EXPECT_FALSE(career->activeSelf());
  EXPECT_FALSE(buses->activeSelf());
  // Level 1 is open and would normally be accepted, so only the start already under way can make
  // these two calls do nothing.
  menu->PlayLevel(1);
  menu->ShowSchool(true);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 3)
      << "a second press changes nothing";
  EXPECT_FALSE(school->activeSelf());
}

}  // namespace
