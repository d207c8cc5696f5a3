#include "scenes/settings_panel_setup.h"

#include <string>

#include "platform/core/math.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"
#include "scenes/ui_kit.h"
#include "shell/player_settings_panel.h"

namespace game::scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using Setting = PlayerSettings::Setting;

constexpr float kRowHeight = 54.0f;
constexpr float kRowWidth = 480.0f;
constexpr float kCaptionHeight = 40.0f;
constexpr Vec2 kStepButton{56.0f, 46.0f};
constexpr Color kButtonBlue{0.16f, 0.45f, 0.78f, 1.0f};

struct Row {
  Setting setting;
  const char* name;
  const char* label;
  enum Kind { Stepper, Switch, Calibrate } kind = Stepper;
};

// The feel of the steering first, then the controls on the screen, then the view.
constexpr Row kRows[] = {
    {Setting::SteeringSensitivity, "SteeringSensitivity", "Steering sensitivity"},
    {Setting::TiltSensitivity, "TiltSensitivity", "Tilt sensitivity"},
    {Setting::TiltDeadZone, "TiltDeadZone", "Tilt dead zone"},
    {Setting::TiltLevel, "TiltLevel", "Tilt level", Row::Calibrate},
    {Setting::LeftHanded, "LeftHanded", "Left-handed", Row::Switch},
    {Setting::ControlsSize, "ControlsSize", "Controls size"},
    {Setting::ControlsOpacity, "ControlsOpacity", "Controls opacity"},
    {Setting::CameraDistance, "CameraDistance", "Camera distance"},
    {Setting::FrameRateCap, "FrameRateCap", "Frame rate"},
};

platform::Button* RowButton(const std::string& name, GameObject* row, Vec2 at, Vec2 size,
                            const std::string& text) {
  platform::Button* button = ui::MakeButton(name, row, at, size, text);
  auto* image = button->GetComponent<platform::Image>();
  image->color = kButtonBlue;
  image->sprite = "hud_button";
  return button;
}

void Bind(platform::Button* button, PlayerSettingsPanel& panel,
          void (*action)(PlayerSettingsPanel&, Setting), Setting setting) {
  button->onClick.AddListener([ref = Ref<PlayerSettingsPanel>(&panel), action, setting] {
    if (PlayerSettingsPanel* p = ref.get()) action(*p, setting);
  });
}

/// One row: the label on the left, then minus, the value and plus (or the value and its one
/// button).
void AddRow(GameObject* block, PlayerSettingsPanel& panel, const Row& row, float y) {
  GameObject* go = ui::Element(row.name, block, {0, y}, {kRowWidth, kRowHeight});
  platform::Text* label = ui::Label("Label", go, {-130, 0}, {200, kRowHeight}, row.label, 20);
  label->alignment = platform::Text::Alignment::MiddleLeft;
  auto& value = panel.values[static_cast<std::size_t>(row.setting)];
  switch (row.kind) {
    case Row::Stepper:
      Bind(
          RowButton("Minus", go, {10, 0}, kStepButton, "-"), panel,
          [](PlayerSettingsPanel& p, Setting s) { p.StepSetting(s, -1); }, row.setting);
      value = ui::Label("Value", go, {105, 0}, {124, kRowHeight}, "", 22);
      Bind(
          RowButton("Plus", go, {200, 0}, kStepButton, "+"), panel,
          [](PlayerSettingsPanel& p, Setting s) { p.StepSetting(s, 1); }, row.setting);
      break;
    case Row::Switch: {
      platform::Button* button = RowButton("Switch", go, {105, 0}, {140, 46}, "");
      value = button->GetComponentInChildren<platform::Text>();
      Bind(
          button, panel, [](PlayerSettingsPanel& p, Setting s) { p.Toggle(s); }, row.setting);
      break;
    }
    case Row::Calibrate: {
      value = ui::Label("Value", go, {35, 0}, {100, kRowHeight}, "", 20);
      platform::Button* button = RowButton("Calibrate", go, {165, 0}, {140, 46}, "Calibrate");
      Bind(
          button, panel, [](PlayerSettingsPanel& p, Setting) { p.CalibrateTilt(); }, row.setting);
      break;
    }
  }
}

}  // namespace

PlayerSettingsPanel* AddPlayerSettings(GameObject& block) {
  auto* settings = block.AddComponent<PlayerSettingsPanel>();
  const auto* rect = block.GetComponent<platform::RectTransform>();
  const float top = rect ? rect->sizeDelta.y * 0.5f : 270.0f;
  ui::Label("Caption", &block, {0, top - kCaptionHeight * 0.5f - 4}, {kRowWidth, kCaptionHeight},
            "Driving and display", 22);
  float y = top - kCaptionHeight - 4 - kRowHeight * 0.5f;
  for (const Row& row : kRows) {
    AddRow(&block, *settings, row, y);
    y -= kRowHeight;
  }
  settings->Refresh();
  return settings;
}

}  // namespace game::scenes
