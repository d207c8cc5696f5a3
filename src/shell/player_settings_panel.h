#pragma once
// The player's settings on a menu's settings panel: each setting's value as a label, moved by
// its minus and plus buttons (or switched, or calibrated), applied and saved at once through
// PlayerSettings.
#include <array>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/present/ui/ui_text.h"
#include "shell/player_settings.h"

namespace game {

class PlayerSettingsPanel : public platform::Behaviour {
 public:
  using Setting = PlayerSettings::Setting;

  /// The label showing each setting's value, in PlayerSettings::kAll's order (empty where the
  /// panel shows none).
  std::array<platform::Ref<platform::Text>, PlayerSettings::kAll.size()> values;

  /// Moves `setting` by `steps` of its steps and shows the new value.
  void StepSetting(Setting setting, int steps);
  /// Switches an on/off setting (the left-handed layout).
  void Toggle(Setting setting);
  /// Takes the device's present tilt as level.
  void CalibrateTilt();
  /// Shows every value as it is in effect.
  void Refresh();

  /// The panel shows the values in effect whenever it opens.
  void OnEnable() override { Refresh(); }
};

}  // namespace game
