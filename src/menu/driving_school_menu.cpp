/*
 * Offers the driving-school levels the saved progress allows and leads into the chosen one.
 * LevelsUnlocked gives Refresh, which sets the buttons, and PlayLevel, which checks the choice
 * again, the same limit. Once PlayLevel accepts a level it sets leaving_, and from then on neither
 * it nor ShowSchool changes anything.
 */
#include "menu/driving_school_menu.h"

#include <algorithm>
#include <cstddef>

#include "platform/services/prefs_store.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "shell/scene_transition.h"

namespace game {

using platform::PrefsStore;

void DrivingSchoolMenu::Awake() {
  Refresh();
  ShowSchool(false);
}

int DrivingSchoolMenu::LevelsUnlocked() {
  // "DrivingSchoolLevel" is also the level last chosen, so replaying an early
  // level lowers it; the highest it has reached is what the player has earned.
  return std::max(saved_numbers::DrivingSchoolLevelsUnlocked(),
                  PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevelsCleared));
}

void DrivingSchoolMenu::Refresh() {
  const int unlocked = LevelsUnlocked();
  // Index 0 is level 1. With 3 levels unlocked and none completed, levels 1 to 3 read PLAY and
  // level 4 reads LOCKED; a status list shorter than the buttons is allowed.
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    if (platform::Button* b = levelButtons[i].get()) b->interactable = level <= unlocked;
    if (i >= levelStatus.size()) continue;
    if (platform::Text* t = levelStatus[i].get()) {
      const bool done = PrefsStore::GetInt(prefs_keys::LevelCompleted(level)) == 1;
      t->text = done ? "COMPLETED" : (level <= unlocked ? "PLAY" : "LOCKED");
    }
  }
}

void DrivingSchoolMenu::ShowSchool(bool school) {
  if (leaving_) return;
  if (levelsPanel) levelsPanel->SetActive(school);
  if (careerPanel) careerPanel->SetActive(!school);
}

void DrivingSchoolMenu::PlayLevel(int level) {
  if (leaving_ || (loadingPanel && loadingPanel->activeSelf())) return;
  if (level < 1 || level > LevelsUnlocked()) return;
  leaving_ = true;
  StoreGameMode(GameMode::DrivingSchool);
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, level);
  if (levelsPanel) levelsPanel->SetActive(false);
  if (careerPanel) careerPanel->SetActive(false);
  if (busesPanel) busesPanel->SetActive(false);
  if (loadingMessages) loadingMessages->StartMessages();
  platform::Time::timeScale = 1.0f;
  if (!loadingPanel) return;
  if (auto* transition = loadingPanel->GetComponent<SceneTransition>()) {
    // The scene name is set while the panel is still inactive, so the transition has it by the
    // time the panel is activated.
    transition->nextSceneName = schoolScene;
  }
  loadingPanel->SetActive(true);
}

}  // namespace game
