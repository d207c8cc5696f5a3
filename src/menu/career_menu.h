#pragma once
// The menu's career page: level buttons locked and labelled from the saved
// progress, the bus choice, and the way into a level.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"
#include "shell/loading_messages.h"

namespace game {

/// Shows what the saved progress allows and leads into a chosen career level.
class CareerMenu : public platform::Behaviour {
 public:
  /// One per level, level 1 first.
  std::vector<platform::Ref<platform::Button>> levelButtons;
  std::vector<platform::Ref<platform::Text>> levelStatus;
  /// One per bus, bus 0 first.
  std::vector<platform::Ref<platform::Button>> busButtons;
  std::vector<platform::Ref<platform::GameObject>> busSelected;
  platform::Ref<platform::Text> coins;
  platform::Ref<platform::GameObject> levelsPanel;
  platform::Ref<platform::GameObject> busesPanel;
  /// Carries the SceneTransition into the career scene.
  platform::Ref<platform::GameObject> loadingPanel;
  platform::Ref<LoadingMessages> loadingMessages;
  /// The scene a chosen level is played in.
  std::string careerScene;

  /// Wakes after the first-run step, so a fresh install already shows its first values.
  void Awake() override { Refresh(); }

  /// What the saved progress allows and shows: unlocked levels, cleared levels, owned buses.
  void Refresh();
  /// Makes bus `n` the one the career drives.
  void SelectBus(int n);
  /// A career level chosen: store the mode and level and go through the loading panel.
  /// Only the first choice counts.
  void PlayLevel(int level);

 private:
  void RefreshLevels();
  void RefreshBuses();

  bool leaving_ = false;
};

}  // namespace game
