#pragma once
// The player's own settings of how the bus handles and how the game looks: steering and
// tilt, the on-screen controls' size, opacity and side, the camera's distance, the frame-rate
// cap and the graphics quality. Every scene reads them from the engine's settings (the vehicle
// package, the camera, the application and the quality levels), where this class puts them:
// from the saved state when a scene loads, and at once when the player changes one. A saved
// value the game can't use is brought within its range, logged and stored back.
#include <array>
#include <string>

namespace game {

class PlayerSettings {
 public:
  enum class Setting {
    SteeringSensitivity,
    TiltSensitivity,
    TiltDeadZone,
    TiltLevel,
    ControlsSize,
    ControlsOpacity,
    LeftHanded,
    CameraDistance,
    FrameRateCap,
    Graphics,
  };
  static constexpr std::array<Setting, 10> kAll = {
      Setting::SteeringSensitivity, Setting::TiltSensitivity,
      Setting::TiltDeadZone,        Setting::TiltLevel,
      Setting::ControlsSize,        Setting::ControlsOpacity,
      Setting::LeftHanded,          Setting::CameraDistance,
      Setting::FrameRateCap,        Setting::Graphics};

  /// What a setting may hold: min .. max in steps of `step`, `fallback` until the player
  /// chooses (the game as it plays without the setting). Whole-numbered settings are saved
  /// as integers.
  struct Range {
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.1f;
    float fallback = 0.0f;
    bool whole = false;
  };
  static Range RangeOf(Setting setting);
  /// The saved key of `setting`.
  static const char* KeyOf(Setting setting);

  /// The frame-rate cap's choices in the panel's order: 30, 60, and 0 for no cap.
  static constexpr std::array<int, 3> kFrameRateCaps = {30, 60, 0};

  /// Reads every setting from the saved state and applies it. An absent key keeps the
  /// fallback; a value out of range is clamped (a frame-rate cap goes to the nearest choice),
  /// logged and stored back.
  static void Load();
  /// The value in effect.
  static float Get(Setting setting);
  /// Applies `value` at once (clamped to its range) and stores it.
  static void Set(Setting setting, float value);
  /// Moves `setting` by `steps` of its step (the frame-rate cap and the graphics level by
  /// choices), stopping at the ends of its range.
  static void Step(Setting setting, int steps);
  /// Takes the device's present sideways tilt as level, so the bus runs straight as the
  /// player holds it now.
  static void Calibrate();
  /// `setting`'s value as the settings panel shows it ("1.0", "100%", "On", "60 fps", "High").
  static std::string Text(Setting setting);
  /// Every setting back to its fallback, in memory and in the engine (tests).
  static void Reset();
};

}  // namespace game
