/*
 * Passes each button press to PlayerSettings, then rewrites the labels from the values in effect,
 * so a step stopped at its range's end shows the value kept.
 */
#include "shell/player_settings_panel.h"

namespace game {

void PlayerSettingsPanel::StepSetting(Setting setting, int steps) {
  PlayerSettings::Step(setting, steps);
  Refresh();
}

void PlayerSettingsPanel::Toggle(Setting setting) {
  PlayerSettings::Set(setting, PlayerSettings::Get(setting) >= 0.5f ? 0.0f : 1.0f);
  Refresh();
}

void PlayerSettingsPanel::CalibrateTilt() {
  PlayerSettings::Calibrate();
  Refresh();
}

void PlayerSettingsPanel::Refresh() {
  for (PlayerSettings::Setting setting : PlayerSettings::kAll) {
    // The enum's number is the label's index; empty slots are skipped.
    if (platform::Text* label = values[static_cast<std::size_t>(setting)].get()) {
      label->text = PlayerSettings::Text(setting);
    }
  }
}

}  // namespace game
