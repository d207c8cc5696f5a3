/*
 * Follows the player's settings from a change to its effect. Set, Step and Calibrate change a
 * value during play, while Load brings in what an earlier run stored and corrects what can't be
 * used. Effect reads the engine's own value and Saved the stored one, so neither check relies on
 * PlayerSettings::Get being right. All of these values are statics, so each test has to leave them
 * at their defaults.
 */
#include "shell/player_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/present/graphics_quality.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using platform::PrefsStore;
using platform::VehicleSettings;
using Setting = PlayerSettings::Setting;
namespace keys = prefs_keys;

class PlayerSettingsTest : public testing_support::EngineTest {
 protected:
  // The acceleration is put back upright as well, since the calibration test leaves it leant and
  // the next test would start with that tilt.
  void TearDown() override {
    PlayerSettings::Reset();
    VehicleSettings::Reset();
    platform::Input::acceleration = platform::Vec3(0.0f, -1.0f, 0.0f);
    EngineTest::TearDown();
  }
};

/// What the engine shows of each setting: the figure the driving, the window or the renderer
/// reads.
float Effect(Setting setting) {
  // There is no default branch, so a compiler that warns about unhandled enumerators can point out
  // a setting added without an effect here.
  switch (setting) {
    case Setting::SteeringSensitivity:
      return VehicleSettings::steerSensitivity;
    case Setting::TiltSensitivity:
      return VehicleSettings::tiltSensitivity;
    case Setting::TiltDeadZone:
      return VehicleSettings::tiltDeadZone;
    case Setting::TiltLevel:
      return VehicleSettings::tiltLevel;
    case Setting::ControlsSize:
      return VehicleSettings::controlsScale;
    case Setting::ControlsOpacity:
      return VehicleSettings::controlsOpacity;
    case Setting::LeftHanded:
      return VehicleSettings::leftHanded ? 1.0f : 0.0f;
    case Setting::CameraDistance:
      return platform::VehicleCamera::distanceScale;
    case Setting::FrameRateCap:
      return static_cast<float>(platform::Application::targetFrameRate);
    case Setting::Graphics:
      return static_cast<float>(platform::GraphicsQuality::level());
  }
  // NaN equals nothing, itself included, so a setting that falls through the switch fails its
  // comparison whatever was expected.
  return NAN;
}

// Whole-number settings are read as integers and the others as floats, matching how they are
// stored. The fallback -99 is none of the values expected in these tests, so a key that was never
// written can't pass for a saved one.
float Saved(Setting setting) {
  const char* key = PlayerSettings::KeyOf(setting);
  return PlayerSettings::RangeOf(setting).whole ? static_cast<float>(PrefsStore::GetInt(key, -99))
                                                : PrefsStore::GetFloat(key, -99.0f);
}

TEST_F(PlayerSettingsTest, EachSettingIsAppliedAtOnceAndSaved) {
  struct Case {
    Setting setting;
    float value;
    float effect;
    std::string text;
  };
  // The rows run in order on the same state, and the reload check after the loop relies on what
  // they leave behind: a control size of 1.2 from the clamped 9, left-handed on and graphics level
  // 2. A row added at the end for one of these settings changes what that check must expect.
  const Case cases[] = {
      {Setting::SteeringSensitivity, 1.5f, 1.5f, "1.5"},
      {Setting::TiltSensitivity, 2.0f, 2.0f, "2.0"},
      {Setting::TiltDeadZone, 0.15f, 0.15f, "15%"},
      {Setting::ControlsSize, 1.2f, 1.2f, "120%"},
      {Setting::ControlsOpacity, 0.5f, 0.5f, "50%"},
      {Setting::LeftHanded, 1.0f, 1.0f, "On"},
      {Setting::CameraDistance, 1.3f, 1.3f, "130%"},
      {Setting::FrameRateCap, 30.0f, 30.0f, "30 fps"},
      {Setting::FrameRateCap, 0.0f, 0.0f, "No cap (vsync)"},
      {Setting::Graphics, 2.0f, 2.0f, platform::GraphicsQuality::names()[2]},
      // Beyond the range: the nearest end.
      {Setting::ControlsSize, 9.0f, 1.2f, "120%"},
      {Setting::CameraDistance, 0.1f, 0.7f, "70%"},
      {Setting::FrameRateCap, 144.0f, 60.0f, "60 fps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PlayerSettings::KeyOf(c.setting)) + " " + std::to_string(c.value));
    PlayerSettings::Set(c.setting, c.value);
    EXPECT_FLOAT_EQ(Effect(c.setting), c.effect);
    EXPECT_FLOAT_EQ(PlayerSettings::Get(c.setting), c.effect);
    EXPECT_FLOAT_EQ(Saved(c.setting), c.effect);
    EXPECT_EQ(PlayerSettings::Text(c.setting), c.text);
  }
  // The saved state keeps the settings for the next run.
  ReopenPrefs();
  // The values in memory go back to their defaults first, so the ones checked below can come only
  // from the store through Load.
  PlayerSettings::Reset();
  PlayerSettings::Load();
  EXPECT_FLOAT_EQ(VehicleSettings::controlsScale, 1.2f);
  EXPECT_TRUE(VehicleSettings::leftHanded);
  EXPECT_EQ(platform::GraphicsQuality::level(), 2);
}

TEST_F(PlayerSettingsTest, AFreshStorePlaysAsTheGameDidWithoutTheSettings) {
  PlayerSettings::Load();
  EXPECT_EQ(VehicleSettings::steerSensitivity, 1.0f);
  // With level and dead zone both 0, steering is just the tilt over the full tilt: 0.25 / 0.5 =
  // 0.5.
  EXPECT_EQ(VehicleSettings::TiltSteer(0.25f, 0.5f), 0.5f) << "tilt as before: level, no dead zone";
  EXPECT_EQ(VehicleSettings::controlsScale, 1.0f);
  EXPECT_EQ(VehicleSettings::controlsOpacity, 1.0f);
  EXPECT_FALSE(VehicleSettings::leftHanded);
  EXPECT_EQ(platform::VehicleCamera::distanceScale, 1.0f);
  EXPECT_EQ(platform::Application::targetFrameRate, 60) << "the desktop's 60 a second";
  EXPECT_EQ(platform::GraphicsQuality::level(), 0) << "the full look";
  // Load must not write the defaults it falls back on, or an untouched setting could no longer be
  // told from one the player chose.
  for (Setting s : PlayerSettings::kAll) {
    EXPECT_FALSE(PrefsStore::HasKey(PlayerSettings::KeyOf(s))) << "nothing is written";
  }
  EXPECT_FALSE(LogContains("Saved"));
}

TEST_F(PlayerSettingsTest, AStoredValueTheGameCantUseIsClampedLoggedAndStoredBack) {
  // The value in "used" is checked twice where a warning is expected: as the one in effect and as
  // the one written back to the store.
  struct Case {
    Setting setting;
    std::function<void(const char*)> store;
    float used;
    std::string line;  // empty: no warning
  };
  // Taken from the list of names, so the expected texts follow when a graphics level is added.
  // With three names the top is 2 and the text ends in "0 to 2".
  const int top = static_cast<int>(platform::GraphicsQuality::names().size()) - 1;
  const std::string levels = "is not a whole number within 0 to " + std::to_string(top);
  // A number out of range goes to the nearest end, but NaN has no nearest end, so the default 1 is
  // used. The frame-rate cap picks among its choices: 45, halfway between 30 and 60, gives 60, and
  // -1 gives 30 and not 0, since 0 means no cap and is not the low end of the range.
  const Case cases[] = {
      {Setting::ControlsSize, [](const char* k) { PrefsStore::SetFloat(k, 3.0f); }, 1.2f,
       "Saved \"ControlsSize\" 3 is not within 0.8 to 1.2; 1.2 is used"},
      {Setting::SteeringSensitivity, [](const char* k) { PrefsStore::SetFloat(k, 5.0f); }, 2.0f,
       "Saved \"SteeringSensitivity\" 5 is not within 0.5 to 2; 2 is used"},
      {Setting::TiltDeadZone, [](const char* k) { PrefsStore::SetFloat(k, -0.5f); }, 0.0f,
       "Saved \"TiltDeadZone\" -0.5 is not within 0 to 0.3; 0 is used"},
      {Setting::CameraDistance, [](const char* k) { PrefsStore::SetFloat(k, NAN); }, 1.0f,
       "Saved \"CameraDistance\" NaN is not within 0.7 to 1.5; 1 is used"},
      {Setting::LeftHanded, [](const char* k) { PrefsStore::SetInt(k, 7); }, 1.0f,
       "Saved \"LeftHanded\" 7 is not a whole number within 0 to 1; 1 is used"},
      {Setting::FrameRateCap, [](const char* k) { PrefsStore::SetInt(k, 45); }, 60.0f,
       "Saved \"FrameRateCap\" 45 is not 30, 60 or 0 (no cap); 60 is used"},
      {Setting::FrameRateCap, [](const char* k) { PrefsStore::SetInt(k, -1); }, 30.0f,
       "Saved \"FrameRateCap\" -1 is not 30, 60 or 0 (no cap); 30 is used"},
      {Setting::Graphics, [](const char* k) { PrefsStore::SetInt(k, 99); }, static_cast<float>(top),
       "Saved \"graphics\" 99 " + levels + "; " + std::to_string(top) + " is used"},
      {Setting::Graphics, [](const char* k) { PrefsStore::SetInt(k, -2); }, 0.0f,
       "Saved \"graphics\" -2 " + levels + "; 0 is used"},
      // A whole number saved as a float, and a float as an integer, are fine as they are.
      {Setting::LeftHanded, [](const char* k) { PrefsStore::SetFloat(k, 1.0f); }, 1.0f, ""},
      {Setting::ControlsOpacity, [](const char* k) { PrefsStore::SetInt(k, 1); }, 1.0f, ""},
  };
  for (const Case& c : cases) {
    const char* key = PlayerSettings::KeyOf(c.setting);
    SCOPED_TRACE(c.line.empty() ? std::string(key) : c.line);
    // Cleared before each case, so that a line logged by an earlier one can't satisfy this one's
    // check or spoil a case that expects silence.
    platform::Log::ClearCapture();
    c.store(key);
    PlayerSettings::Load();
    EXPECT_FLOAT_EQ(Effect(c.setting), c.used);
    if (!c.line.empty()) {
      EXPECT_TRUE(LogContains(c.line));
      EXPECT_FLOAT_EQ(Saved(c.setting), c.used) << "stored back, so it is said once";
    } else {
      EXPECT_FALSE(LogContains("Saved \""));
    }
    // Removed so that the next Load finds only its own case's value in the store.
    PrefsStore::DeleteKey(key);
  }

  // Text where a number belongs is forgotten: the game plays without the setting.
  PrefsStore::SetString(keys::kTiltSensitivity, "fast");
  // Text gives no number to clamp, so here the key is deleted where the cases above had a
  // corrected value written back.
  PlayerSettings::Load();
  EXPECT_TRUE(LogContains("Saved \"TiltSensitivity\" is not a number; it is forgotten"));
  EXPECT_FALSE(PrefsStore::HasKey(keys::kTiltSensitivity));
  EXPECT_EQ(VehicleSettings::tiltSensitivity, 1.0f);
}

TEST_F(PlayerSettingsTest, StepsMoveOnTheGridAndStopAtTheEnds) {
  // Twelve steps of 0.1 from 1.0 would come to 2.2, but the value stops at 2.0. The surplus is not
  // remembered: three steps back give 1.7, not 1.9.
  for (int i = 0; i < 12; ++i) PlayerSettings::Step(Setting::SteeringSensitivity, 1);
  EXPECT_FLOAT_EQ(PlayerSettings::Get(Setting::SteeringSensitivity), 2.0f);
  PlayerSettings::Step(Setting::SteeringSensitivity, -3);
  EXPECT_EQ(PlayerSettings::Text(Setting::SteeringSensitivity), "1.7");

  // The frame-rate cap walks its three choices.
  PlayerSettings::Step(Setting::FrameRateCap, -1);
  EXPECT_EQ(platform::Application::targetFrameRate, 30);
  PlayerSettings::Step(Setting::FrameRateCap, -1);
  // A step past the first choice stays on 30 and does not wrap round to no cap.
  EXPECT_EQ(platform::Application::targetFrameRate, 30);
  PlayerSettings::Step(Setting::FrameRateCap, 2);
  // Two steps from 30 pass 60 and reach no cap, which is the last choice although its number is
  // the smallest. One more step stays there.
  EXPECT_EQ(platform::Application::targetFrameRate, 0);
  PlayerSettings::Step(Setting::FrameRateCap, 1);
  EXPECT_EQ(platform::Application::targetFrameRate, 0);
  // The fallback is -1 because 0 is a real choice here: a fallback of 0 would hide a key that was
  // never saved.
  EXPECT_EQ(PrefsStore::GetInt(keys::kFrameRateCap, -1), 0);

  // Set on the engine directly, past PlayerSettings, so the step has to start from the level in
  // force: 1 becomes 2, and only then is it saved.
  platform::GraphicsQuality::SetLevel(1);
  PlayerSettings::Step(Setting::Graphics, 1);
  EXPECT_EQ(platform::GraphicsQuality::level(), 2);
  EXPECT_EQ(PrefsStore::GetInt(keys::kGraphics, -1), 2);
  EXPECT_EQ(PlayerSettings::Text(Setting::Graphics), platform::GraphicsQuality::names()[2]);
}

TEST_F(PlayerSettingsTest, CalibrateTakesTheTiltHeldNowAsLevel) {
  // A dead zone is set as well, so the last check covers both corrections together, the shifted
  // level and the dead zone.
  PlayerSettings::Set(Setting::TiltDeadZone, 0.1f);
  platform::Input::acceleration = platform::Vec3(0.2f, -0.98f, 0.0f);  // held a little leant
  PlayerSettings::Calibrate();
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kTiltLevel), 0.2f);
  EXPECT_EQ(PlayerSettings::Text(Setting::TiltLevel), "0.20 g");
  const float fullTilt = 0.5f;
  // The tilt is taken relative to the level, so 0.2 - 0.2 leaves 0, which is inside the dead zone
  // and gives exactly 0.
  EXPECT_EQ(VehicleSettings::TiltSteer(0.2f, fullTilt), 0.0f) << "held as calibrated: straight";
  // Upright is 0 - 0.2 = -0.2 from the level, or -0.4 of the full tilt of 0.5. The dead zone takes
  // 0.1 off that, and the remaining 0.3 is divided by 0.9 so that full tilt still gives full
  // steering: about -0.333.
  EXPECT_NEAR(VehicleSettings::TiltSteer(0.0f, fullTilt), -(0.4f - 0.1f) / 0.9f, 1e-5f)
      << "upright is now a lean to the left";
}

}  // namespace
}  // namespace game
