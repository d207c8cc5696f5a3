/*
 * Holds the player's settings, keeps them within their ranges and passes each to the part of the
 * game that acts on it. A new value goes through Usable, which makes it legal, then Apply, which
 * puts it into effect, then Store, which saves it. Load takes the same path from the saved
 * numbers, writing back only those it had to correct. RangeOf and KeyOf are the tables the other
 * functions work from, so a new setting needs a case in both as well as in Apply and Text.
 */
#include "shell/player_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/application.h"
#include "platform/core/format.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/present/graphics_quality.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"

namespace game {
namespace {

using platform::PrefsStore;
using platform::VehicleSettings;
using Setting = PlayerSettings::Setting;

// The enum's numbers index Values(), so they have to run from 0 without gaps and stay below
// kAll.size().
std::size_t IndexOf(Setting setting) { return static_cast<std::size_t>(setting); }

/// The values in effect; the graphics level lives in the renderer's GraphicsQuality.
std::array<float, PlayerSettings::kAll.size()>& Values() {
  // Filled with the fallbacks on first use, so Get has a sensible answer even before Load has run.
  static std::array<float, PlayerSettings::kAll.size()> values = [] {
    std::array<float, PlayerSettings::kAll.size()> v{};
    for (Setting s : PlayerSettings::kAll) v[IndexOf(s)] = PlayerSettings::RangeOf(s).fallback;
    return v;
  }();
  return values;
}

/// The nearest frame-rate cap: 0 stays no cap, anything else goes to 30 or 60.
float NearestCap(float fps) {
  if (fps == 0.0f) return 0.0f;
  // 44 goes to 30 and 45 to 60; a negative number also lands on 30.
  return fps < 45.0f ? 30.0f : 60.0f;
}

/// `value` as `setting` may hold it.
float Usable(Setting setting, float value) {
  const PlayerSettings::Range range = PlayerSettings::RangeOf(setting);
  // Tested before anything else, because std::clamp and std::round would let a NaN through.
  if (!std::isfinite(value)) return range.fallback;
  if (setting == Setting::FrameRateCap) return NearestCap(value);
  float v = std::clamp(value, range.min, range.max);
  return range.whole ? std::round(v) : v;
}

// Neither checks nor saves: callers pass a value that is already usable and call Store themselves
// if it is to last.
void Apply(Setting setting, float v) {
  switch (setting) {
    case Setting::SteeringSensitivity:
      VehicleSettings::SetSteerSensitivity(v);
      break;
    case Setting::TiltSensitivity:
      VehicleSettings::tiltSensitivity = v;
      break;
    case Setting::TiltDeadZone:
      VehicleSettings::tiltDeadZone = v;
      break;
    case Setting::TiltLevel:
      VehicleSettings::tiltLevel = v;
      break;
    case Setting::ControlsSize:
      VehicleSettings::controlsScale = v;
      break;
    case Setting::ControlsOpacity:
      VehicleSettings::controlsOpacity = v;
      break;
    case Setting::LeftHanded:
      VehicleSettings::leftHanded = v >= 0.5f;
      break;
    case Setting::CameraDistance:
      platform::VehicleCamera::distanceScale = v;
      break;
    case Setting::FrameRateCap:
      platform::Application::targetFrameRate = static_cast<int>(v);
      break;
    case Setting::Graphics:
      platform::GraphicsQuality::SetLevel(static_cast<int>(v));
      break;
  }
  // The graphics level is not copied here, so a level changed directly in GraphicsQuality still
  // shows in Get.
  if (setting != Setting::Graphics) Values()[IndexOf(setting)] = v;
}

void Store(Setting setting, float v) {
  const char* key = PlayerSettings::KeyOf(setting);
  // Whole settings are saved as integers and the rest as floats; SavedNumber accepts either kind
  // for any key.
  if (PlayerSettings::RangeOf(setting).whole) {
    PrefsStore::SetInt(key, static_cast<int>(v));
  } else {
    PrefsStore::SetFloat(key, v);
  }
}

/// The saved number under `key`, an integer or a float, whichever it holds.
std::optional<float> SavedNumber(const char* key) {
  if (std::optional<float> f = saved_numbers::StoredFloat(key)) return f;
  if (std::optional<int> i = saved_numbers::StoredInt(key)) return static_cast<float>(*i);
  return std::nullopt;
}

/// What the log says a saved value of `setting` should have been.
std::string Expected(Setting setting) {
  if (setting == Setting::FrameRateCap) return "30, 60 or 0 (no cap)";
  const PlayerSettings::Range range = PlayerSettings::RangeOf(setting);
  return std::string(range.whole ? "a whole number " : "") + "within " +
         platform::FormatFloat(range.min) + " to " + platform::FormatFloat(range.max);
}

void LoadOne(Setting setting) {
  const char* key = PlayerSettings::KeyOf(setting);
  // The fallback is applied but not saved, so a setting the player never touched follows the
  // fallback if that changes.
  if (!PrefsStore::HasKey(key)) {
    // The game as it plays without the setting.
    Apply(setting, PlayerSettings::RangeOf(setting).fallback);
    return;
  }
  std::optional<float> saved = SavedNumber(key);
  if (!saved) {
    platform::Log::Warning(std::string("Saved \"") + key + "\" is not a number; it is forgotten");
    PrefsStore::DeleteKey(key);
    // Goes only one level deep: the key has just been deleted, so the second call takes the
    // fallback branch.
    LoadOne(setting);
    return;
  }
  const float used = Usable(setting, *saved);
  // The exact comparison works because Usable returns a legal value unchanged. A NaN differs from
  // everything, so it is corrected here as well.
  if (used != *saved) {
    platform::Log::Warning(std::string("Saved \"") + key + "\" " + platform::FormatFloat(*saved) +
                           " is not " + Expected(setting) + "; " + platform::FormatFloat(used) +
                           " is used");
    // Saving the corrected value keeps the same warning from coming back at the next start.
    Store(setting, used);
  }
  Apply(setting, used);
}

std::string Fixed(const char* format, float v) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(v));
  return text;
}

std::string Percent(float v) {
  // Rounded rather than cut off, so a float just under 0.3 still reads 30%.
  return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

}  // namespace

// The values are the minimum, maximum, step and fallback, then whether the setting holds whole
// numbers only.
PlayerSettings::Range PlayerSettings::RangeOf(Setting setting) {
  switch (setting) {
    case Setting::SteeringSensitivity:
      return {VehicleSettings::kMinSensitivity, VehicleSettings::kMaxSensitivity, 0.1f, 1.0f};
    case Setting::TiltSensitivity:
      return {0.5f, 2.0f, 0.1f, 1.0f};
    case Setting::TiltDeadZone:
      return {0.0f, 0.3f, 0.05f, 0.0f};
    case Setting::TiltLevel:
      return {-1.0f, 1.0f, 0.01f, 0.0f};
    case Setting::ControlsSize:
      return {0.8f, 1.2f, 0.1f, 1.0f};
    case Setting::ControlsOpacity:
      return {0.2f, 1.0f, 0.1f, 1.0f};
    case Setting::LeftHanded:
      return {0.0f, 1.0f, 1.0f, 0.0f, true};
    case Setting::CameraDistance:
      return {0.7f, 1.5f, 0.1f, 1.0f};
    case Setting::FrameRateCap:
      // Usable and Step treat the cap separately and do not use these bounds or this step; the
      // fallback and the whole-number flag do count.
      return {0.0f, 60.0f, 1.0f, 60.0f, true};
    // With no levels at all the maximum is 0 rather than -1, since std::clamp needs a minimum that
    // is not above the maximum.
    case Setting::Graphics:
      // Level 0 is the game's full look, where a fresh install starts.
      return {0.0f, static_cast<float>(std::max(0, platform::GraphicsQuality::levelCount() - 1)),
              1.0f, 0.0f, true};
  }
  return {};
}

const char* PlayerSettings::KeyOf(Setting setting) {
  switch (setting) {
    case Setting::SteeringSensitivity:
      return prefs_keys::kSteeringSensitivity;
    case Setting::TiltSensitivity:
      return prefs_keys::kTiltSensitivity;
    case Setting::TiltDeadZone:
      return prefs_keys::kTiltDeadZone;
    case Setting::TiltLevel:
      return prefs_keys::kTiltLevel;
    case Setting::ControlsSize:
      return prefs_keys::kControlsSize;
    case Setting::ControlsOpacity:
      return prefs_keys::kControlsOpacity;
    case Setting::LeftHanded:
      return prefs_keys::kLeftHanded;
    case Setting::CameraDistance:
      return prefs_keys::kCameraDistance;
    case Setting::FrameRateCap:
      return prefs_keys::kFrameRateCap;
    case Setting::Graphics:
      return prefs_keys::kGraphics;
  }
  return "";
}

void PlayerSettings::Load() {
  for (Setting setting : kAll) LoadOne(setting);
}

float PlayerSettings::Get(Setting setting) {
  if (setting == Setting::Graphics) {
    return static_cast<float>(platform::GraphicsQuality::level());
  }
  return Values()[IndexOf(setting)];
}

// Takes any number: it is brought into range first, and the same corrected value is both applied
// and saved.
void PlayerSettings::Set(Setting setting, float value) {
  const float v = Usable(setting, value);
  Apply(setting, v);
  Store(setting, v);
}

void PlayerSettings::Step(Setting setting, int steps) {
  const float now = Get(setting);
  if (setting == Setting::FrameRateCap) {
    const auto* at =
        std::find(kFrameRateCaps.begin(), kFrameRateCaps.end(), static_cast<int>(NearestCap(now)));
    const int last = static_cast<int>(kFrameRateCaps.size()) - 1;
    // Moves by position in the list of caps, not by frames per second, and stops at either end
    // instead of wrapping round.
    const int index = std::clamp(static_cast<int>(at - kFrameRateCaps.begin()) + steps, 0, last);
    Set(setting, static_cast<float>(kFrameRateCaps[static_cast<std::size_t>(index)]));
    return;
  }
  const Range range = RangeOf(setting);
  // Counted on the step's grid from the bottom of the range, so repeated steps don't drift.
  const float onGrid = std::round((now - range.min) / range.step) + static_cast<float>(steps);
  // For the controls' size (0.8 to 1.2 by 0.1), one step up from 1.04 rounds to grid place 2,
  // moves to 3 and gives 1.1. A step past the end, to 1.3, is brought back to 1.2 by Set.
  Set(setting, range.min + onGrid * range.step);
}

// Takes the device's present sideways tilt as the new level; Set limits it to -1 to 1 and saves
// it.
void PlayerSettings::Calibrate() { Set(Setting::TiltLevel, platform::Input::acceleration.x); }

std::string PlayerSettings::Text(Setting setting) {
  const float v = Get(setting);
  switch (setting) {
    case Setting::SteeringSensitivity:
    case Setting::TiltSensitivity:
      return Fixed("%.1f", v);
    case Setting::TiltLevel:
      // A tiny negative tilt such as -0.003 would otherwise print as "-0.00 g".
      return Fixed("%.2f g", std::abs(v) < 0.005f ? 0.0f : v);
    case Setting::TiltDeadZone:
    case Setting::ControlsSize:
    case Setting::ControlsOpacity:
    case Setting::CameraDistance:
      return Percent(v);
    case Setting::LeftHanded:
      return v >= 0.5f ? "On" : "Off";
    case Setting::FrameRateCap:
      return v == 0.0f ? "No cap (vsync)" : Fixed("%.0f fps", v);
    case Setting::Graphics: {
      const auto& names = platform::GraphicsQuality::names();
      const auto level = static_cast<std::size_t>(v);
      // A level without a name is shown as its number.
      return level < names.size() ? names[level] : std::to_string(level);
    }
  }
  return "";
}

// Puts the fallbacks into effect without touching the saved values, so a later Load brings those
// back.
void PlayerSettings::Reset() {
  for (Setting setting : kAll) Apply(setting, RangeOf(setting).fallback);
}

}  // namespace game
