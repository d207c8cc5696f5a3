/*
 * Paints the career page from the saved numbers and hands a chosen level to the loading panel.
 * Refresh reads everything from the store again, so the page keeps no copy of the progress.
 * PlayLevel stores the mode and level before the panel is switched on.
 */
#include "menu/career_menu.h"

#include <cstddef>
#include <string>

#include "platform/services/prefs_store.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "shell/scene_transition.h"

namespace game {

using platform::PrefsStore;

void CareerMenu::Refresh() {
  RefreshLevels();
  RefreshBuses();
  if (coins) coins->text = std::to_string(PrefsStore::GetInt(prefs_keys::kCoins));
}

void CareerMenu::RefreshLevels() {
  const int cleared = saved_numbers::CareerLevelsUnlocked();
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    // With 3 as the saved number, levels 1 to 3 can be pressed and level 4 can't.
    if (platform::Button* b = levelButtons[i].get()) b->interactable = level <= cleared;
    if (i >= levelStatus.size()) continue;
    if (platform::Text* t = levelStatus[i].get()) {
      const bool done = PrefsStore::GetInt(prefs_keys::CareerLevelCompleted(level)) == 1;
      // The completed mark is tested first, so it decides the label whatever the unlocked number
      // says.
      t->text = done ? "COMPLETED" : (level <= cleared ? "PLAY" : "LOCKED");
    }
  }
}

void CareerMenu::RefreshBuses() {
  // A saved bus the menu doesn't list shows as bus 0, the one the level will spawn.
  const int selected = saved_numbers::SelectedBus(static_cast<int>(busButtons.size()));
  for (std::size_t i = 0; i < busButtons.size(); ++i) {
    const int n = static_cast<int>(i);
    if (platform::Button* b = busButtons[i].get()) {
      b->interactable = PrefsStore::GetInt(prefs_keys::Bus(n)) == 1;
    }
    if (i >= busSelected.size()) continue;
    if (platform::GameObject* mark = busSelected[i].get()) mark->SetActive(n == selected);
  }
}

void CareerMenu::SelectBus(int n) {
  // Stored before Refresh, which reads the choice back to move the selected mark.
  PrefsStore::SetInt(prefs_keys::kSelectedBus, n);
  Refresh();
}

void CareerMenu::PlayLevel(int level) {
  if (leaving_) return;
  // Nothing in this class clears the flag, so a second press can't change the stored level during
  // loading.
  leaving_ = true;
  StoreGameMode(GameMode::Career);
  PrefsStore::SetInt(prefs_keys::kCurrentLevel, level);
  if (levelsPanel) levelsPanel->SetActive(false);
  if (busesPanel) busesPanel->SetActive(false);
  if (loadingMessages) loadingMessages->StartMessages();
  platform::Time::timeScale = 1.0f;
  if (!loadingPanel) return;
  if (auto* transition = loadingPanel->GetComponent<SceneTransition>()) {
    // The scene is named before the panel is activated, so the transition has its destination once
    // it starts running.
    transition->nextSceneName = careerScene;
  }
  loadingPanel->SetActive(true);
}

}  // namespace game
