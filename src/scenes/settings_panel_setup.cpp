/*
 * Builds the rows of the player's settings inside a given block. A table names each setting and
 * its kind of control, and the entry function walks it once, giving every row two places: one for
 * the block's normal layout and one for the upright layout. Clicks go from a button through a
 * small bound listener to the PlayerSettingsPanel, which changes the setting, while the row only
 * hands the panel a text in which to show the value. A switch also gets an animated knob and a
 * colour, driven by a second listener that reads the saved setting back.
 */
#include "scenes/settings_panel_setup.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "menu/toggle_color.h"
#include "platform/core/math.h"
#include "platform/present/animator.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_text.h"
#include "scenes/ui_kit.h"
#include "shell/player_settings_panel.h"
#include "ui/upright_place.h"

namespace game::scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using Setting = PlayerSettings::Setting;

// The nine rows take 9 x 54 = 486 units and the caption 44 more, so 530 of a 540-unit block are
// used. Another row needs a deeper block or a smaller height.
constexpr float kRowHeight = 54.0f;
constexpr float kRowWidth = 480.0f;
constexpr float kCaptionHeight = 40.0f;
constexpr Vec2 kStepButton{56.0f, 46.0f};
// Upright the rows stand further apart and their buttons are deeper, so that at the block's
// upright scale each is a thumb's press.
constexpr float kUprightRowPitch = 68.0f;
constexpr float kUprightButtonDepth = 64.0f;
constexpr Color kButtonBlue{0.16f, 0.45f, 0.78f, 1.0f};
constexpr Color kSwitchOnGreen{0.18f, 0.62f, 0.32f, 1.0f};
// The switch's knob stands at its left end when off, at its right end when on.
constexpr float kKnobX = 46.0f;
constexpr float kKnobSlideSeconds = 0.15f;

// One line of the table. The name becomes the row object's name and the label is what the player
// reads; a row that gives no kind is a stepper.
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

// Upright, the button keeps its place in the row but grows to at least 64 units each way: a 56 x
// 46 stepper button becomes 64 x 64, a 140 x 46 one becomes 140 x 64.
platform::Button* RowButton(const std::string& name, GameObject* row, Vec2 at, Vec2 size,
                            const std::string& text) {
  platform::Button* button = ui::MakeButton(name, row, at, size, text);
  UprightPlace::Add(button->gameObject(), at, 1.0f)->uprightSize =
      Vec2{std::max(size.x, kUprightButtonDepth), kUprightButtonDepth};
  auto* image = button->GetComponent<platform::Image>();
  image->color = kButtonBlue;
  image->sprite = "hud_button";
  return button;
}

// The action is a plain function pointer, so the lambdas passed in cannot capture anything; the
// panel and the setting reach them as arguments. The panel is held by Ref and tested at the click,
// so a null one makes the click do nothing.
void Bind(platform::Button* button, PlayerSettingsPanel& panel,
          void (*action)(PlayerSettingsPanel&, Setting), Setting setting) {
  button->onClick.AddListener([ref = Ref<PlayerSettingsPanel>(&panel), action, setting] {
    if (PlayerSettingsPanel* p = ref.get()) action(*p, setting);
  });
}

/// The knob's moves: it rests at one end and slides to the other when "isChange" flips.
platform::AnimatorControllerPtr SwitchStates(bool on) {
  using platform::TransformKey;
  const auto position = platform::TransformCurve::Property::LocalPosition;
  const platform::Vec3 left{-kKnobX, 0.0f, 0.0f};
  const platform::Vec3 right{kKnobX, 0.0f, 0.0f};
  auto states = std::make_shared<platform::AnimatorController>();
  states->name = "Switch";
  // The parameter starts at the same value that picks the default state below. If the two
  // disagreed, a transition's condition would hold at once and the knob would slide as the panel
  // opens.
  states->AddBool(toggle_color::kIsChangeParameter, on);
  states->AddState("RestOff").Curve("Knob", position, {TransformKey{0.0f, left}});
  states->AddState("RestOn").Curve("Knob", position, {TransformKey{0.0f, right}});
  states->AddState("TurnOn", kKnobSlideSeconds)
      .Curve("Knob", position, {TransformKey{0.0f, left}, TransformKey{kKnobSlideSeconds, right}});
  states->AddState("TurnOff", kKnobSlideSeconds)
      .Curve("Knob", position, {TransformKey{0.0f, right}, TransformKey{kKnobSlideSeconds, left}});
  // No transition leads back to a rest state: after the first click the knob alternates between
  // TurnOn and TurnOff, whose last keys are the resting ends. So each slide must also be a source
  // for the opposite one.
  for (const char* from : {"RestOff", "TurnOff"}) {
    states->AddTransition(from, "TurnOn").If(toggle_color::kIsChangeParameter);
  }
  for (const char* from : {"RestOn", "TurnOn"}) {
    states->AddTransition(from, "TurnOff").IfNot(toggle_color::kIsChangeParameter);
  }
  states->defaultState = on ? "RestOn" : "RestOff";
  return states;
}

/// A two-state look for an on/off button: blue with the knob at the left when off, green with
/// the knob at the right when on (toggle_color). It follows `setting` after every click.
void AddSwitchLook(platform::Button* button, Setting setting) {
  GameObject& go = button->gameObject();
  const bool on = PlayerSettings::Get(setting) >= 0.5f;
  GameObject* knob = ui::Element("Knob", &go, {0, 0}, {34, 34});
  // Placed by hand at the end that the default state's curve also holds, so the knob is right even
  // before the animator has run.
  knob->transform().SetLocalPosition(platform::Vec3{on ? kKnobX : -kKnobX, 0.0f, 0.0f});
  auto* face = knob->AddComponent<platform::Image>();
  face->color = Color{0.96f, 0.97f, 1.0f, 1.0f};
  // The knob lies on top of the button, so it must not catch the pointer itself.
  face->raycastTarget = false;
  go.AddComponent<platform::Animator>()->runtimeAnimatorController = SwitchStates(on);
  auto* look = go.AddComponent<toggle_color>();
  look->color1 = kButtonBlue;
  look->color2 = kSwitchOnGreen;
  // Both flags start at the saved state, because the listener below compares them with the setting
  // to decide whether anything has to flip.
  look->changeColor = on;
  look->modifyColor = on;
  button->GetComponent<platform::Image>()->color = on ? kSwitchOnGreen : kButtonBlue;
  // After the setting's own listener, so the look follows what was saved.
  button->onClick.AddListener([ref = Ref<toggle_color>(look), setting] {
    toggle_color* t = ref.get();
    if (!t) return;
    // The setting is read back rather than assumed to have flipped, and each call is made only
    // where its flag disagrees. A click that left the setting unchanged leaves the look alone.
    const bool now = PlayerSettings::Get(setting) >= 0.5f;
    if (t->modifyColor != now) t->modify_color();
    if (t->changeColor != now) t->color_change();
  });
}

/// One row: the label on the left, then minus, the value and plus (or the value and its one
/// button).
void AddRow(GameObject* block, PlayerSettingsPanel& panel, const Row& row, float y,
            float uprightY) {
  // The parts are placed around the row's centre. In a stepper the label spans -230 to -30, minus
  // -18 to 38, the value 43 to 167 and plus 172 to 228, all within the row's half width of 240;
  // the 64-unit upright buttons still clear the value.
  GameObject* go = ui::Element(row.name, block, {0, y}, {kRowWidth, kRowHeight});
  UprightPlace::Add(*go, {0, uprightY}, 1.0f);
  platform::Text* label = ui::Label("Label", go, {-130, 0}, {200, kRowHeight}, row.label, 20);
  label->alignment = platform::Text::Alignment::MiddleLeft;
  // A reference to the panel's slot for this setting, indexed by the enum's value, so each case
  // below must fill it.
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
      // A switch shows its value in the button's own text, created empty above.
      value = button->GetComponentInChildren<platform::Text>();
      Bind(
          button, panel, [](PlayerSettingsPanel& p, Setting s) { p.Toggle(s); }, row.setting);
      AddSwitchLook(button, row.setting);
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

// With nine rows this is 40 + 12 + 9 x 68 = 664 units. AddPlayerSettings centres its upright
// layout on this height, so both follow the table.
float PlayerSettingsUprightHeight() {
  return kCaptionHeight + 12 + kUprightRowPitch * static_cast<float>(std::size(kRows));
}

PlayerSettingsPanel* AddPlayerSettings(GameObject& block) {
  auto* settings = block.AddComponent<PlayerSettingsPanel>();
  const auto* rect = block.GetComponent<platform::RectTransform>();
  // The block's origin is its centre, so the top is half its height; without a rect, 270 stands
  // for a 540-unit block. From there the caption sits at 246 and the first row at 199.
  const float top = rect ? rect->sizeDelta.y * 0.5f : 270.0f;
  auto* caption = ui::Label("Caption", &block, {0, top - kCaptionHeight * 0.5f - 4},
                            {kRowWidth, kCaptionHeight}, "Driving and display", 22);
  const float uprightTop = PlayerSettingsUprightHeight() * 0.5f;
  UprightPlace::Add(caption->gameObject(), {0, uprightTop - kCaptionHeight * 0.5f - 4}, 1.0f);
  float y = top - kCaptionHeight - 4 - kRowHeight * 0.5f;
  float uprightY = uprightTop - kCaptionHeight - 4 - kUprightRowPitch * 0.5f;
  for (const Row& row : kRows) {
    AddRow(&block, *settings, row, y, uprightY);
    y -= kRowHeight;
    uprightY -= kUprightRowPitch;
  }
  // Runs after the loop, since the value texts exist only once every row has been added.
  settings->Refresh();
  return settings;
}

}  // namespace game::scenes
