#include "scenes/settings_panel_setup.h"

#include <string>

#include "platform/present/ui/ui_image.h"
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

constexpr float kRowHeight = 56.0f;
constexpr float kColumnWidth = 520.0f;
constexpr Vec2 kStepButton{56.0f, 48.0f};

struct Row {
  Setting setting;
  const char* name;
  const char* label;
  enum Kind { Stepper, Switch, Calibrate } kind = Stepper;
};

// Left the feel of the steering, right the look of the game.
constexpr Row kLeftColumn[] = {
    {Setting::SteeringSensitivity, "SteeringSensitivity", "Steering sensitivity"},
    {Setting::TiltSensitivity, "TiltSensitivity", "Tilt sensitivity"},
    {Setting::TiltDeadZone, "TiltDeadZone", "Tilt dead zone"},
    {Setting::TiltLevel, "TiltLevel", "Tilt level", Row::Calibrate},
    {Setting::LeftHanded, "LeftHanded", "Left-handed", Row::Switch},
};
constexpr Row kRightColumn[] = {
    {Setting::ControlsSize, "ControlsSize", "Controls size"},
    {Setting::ControlsOpacity, "ControlsOpacity", "Controls opacity"},
    {Setting::CameraDistance, "CameraDistance", "Camera distance"},
    {Setting::FrameRateCap, "FrameRateCap", "Frame rate"},
    {Setting::Graphics, "Graphics", "Graphics"},
};

void Bind(platform::Button* button, PlayerSettingsPanel& panel,
          void (*action)(PlayerSettingsPanel&, Setting), Setting setting) {
  button->onClick.AddListener([ref = Ref<PlayerSettingsPanel>(&panel), action, setting] {
    if (PlayerSettingsPanel* p = ref.get()) action(*p, setting);
  });
}

/// One row: the label on the left, then minus, the value and plus (or the value and its one
/// button).
void AddRow(GameObject* column, PlayerSettingsPanel& panel, const Row& row, float y) {
  GameObject* go = ui::Element(row.name, column, {0, y}, {kColumnWidth, kRowHeight});
  platform::Text* label = ui::Label("Label", go, {-145, 0}, {220, kRowHeight}, row.label, 20);
  label->alignment = platform::Text::Alignment::MiddleLeft;
  auto& value = panel.values[static_cast<std::size_t>(row.setting)];
  switch (row.kind) {
    case Row::Stepper: {
      Bind(
          ui::MakeButton("Minus", go, {0, 0}, kStepButton, "-"), panel,
          [](PlayerSettingsPanel& p, Setting s) { p.StepSetting(s, -1); }, row.setting);
      value = ui::Label("Value", go, {105, 0}, {130, kRowHeight}, "", 22);
      Bind(
          ui::MakeButton("Plus", go, {205, 0}, kStepButton, "+"), panel,
          [](PlayerSettingsPanel& p, Setting s) { p.StepSetting(s, 1); }, row.setting);
      break;
    }
    case Row::Switch: {
      platform::Button* button = ui::MakeButton("Switch", go, {105, 0}, {150, 48}, "");
      value = button->GetComponentInChildren<platform::Text>();
      Bind(
          button, panel, [](PlayerSettingsPanel& p, Setting s) { p.Toggle(s); }, row.setting);
      break;
    }
    case Row::Calibrate: {
      value = ui::Label("Value", go, {40, 0}, {110, kRowHeight}, "", 20);
      platform::Button* button = ui::MakeButton("Calibrate", go, {180, 0}, {150, 48}, "Calibrate");
      Bind(
          button, panel, [](PlayerSettingsPanel& p, Setting) { p.CalibrateTilt(); }, row.setting);
      break;
    }
  }
}

template <std::size_t N>
void AddColumn(GameObject* block, PlayerSettingsPanel& panel, const char* name, float x,
               const Row (&rows)[N]) {
  const float height = kRowHeight * static_cast<float>(N);
  GameObject* column = ui::Element(name, block, {x, -20}, {kColumnWidth, height});
  for (std::size_t i = 0; i < N; ++i) {
    AddRow(column, panel, rows[i], height * 0.5f - kRowHeight * (static_cast<float>(i) + 0.5f));
  }
}

}  // namespace

PlayerSettingsPanel* AddPlayerSettings(GameObject& panel, Vec2 at) {
  GameObject* block = ui::Element("PlayerSettings", &panel, at, kPlayerSettingsSize);
  auto* back = block->AddComponent<platform::Image>();
  back->color = Color{0.0f, 0.0f, 0.0f, 0.3f};
  back->raycastTarget = false;
  auto* settings = block->AddComponent<PlayerSettingsPanel>();
  ui::Label("Caption", block, {0, kPlayerSettingsSize.y * 0.5f - 22}, {600, 36},
            "Driving and display", 24);
  AddColumn(block, *settings, "Handling", -kColumnWidth * 0.5f - 10, kLeftColumn);
  AddColumn(block, *settings, "Display", kColumnWidth * 0.5f + 10, kRightColumn);
  settings->Refresh();
  return settings;
}

}  // namespace game::scenes
