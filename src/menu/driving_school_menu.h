#pragma once
// The menu's driving-school page: its level buttons, unlocked as far as the
// school has been cleared, and the way into a level.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"
#include "shell/loading_messages.h"

namespace game {

/// Switches the menu between the career's and the school's levels and leads
/// into a chosen driving-school level.
class DrivingSchoolMenu : public platform::Behaviour {
 public:
  /// One per level, level 1 first.
  std::vector<platform::Ref<platform::Button>> levelButtons;
  std::vector<platform::Ref<platform::Text>> levelStatus;
  /// The school's level buttons, and the career's, one shown at a time.
  platform::Ref<platform::GameObject> levelsPanel;
  platform::Ref<platform::GameObject> careerPanel;
  platform::Ref<platform::GameObject> busesPanel;
  /// Carries the SceneTransition into the school's scene.
  platform::Ref<platform::GameObject> loadingPanel;
  platform::Ref<LoadingMessages> loadingMessages;
  /// The scene a chosen level is played in.
  std::string schoolScene;

  /// The career's levels show first.
  void Awake() override;

  /// Levels the player may choose: as far as the school has been cleared, at least level 1.
  static int LevelsUnlocked();
  /// Unlocked, cleared and locked levels as the saved progress has them.
  void Refresh();
  /// Shows the school's levels (true) or the career's (false).
  void ShowSchool(bool school);
  /// A level chosen: store the mode and the level and go through the loading panel.
  /// Only the first choice counts, and none while the loading panel already runs.
  void PlayLevel(int level);

 private:
  bool leaving_ = false;
};

}  // namespace game
