/*
 * Resets the time scale and sleep timeout when the menu scene is created, then brings the saved
 * state into usable shape. A store whose first-run flag is 1 only has its volumes applied and
 * written back. Otherwise each key is checked on its own, and a usable value is kept.
 */
#include "menu/menu_bootstrap.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"

namespace game {

using platform::PrefsStore;

void MenuBootstrap::Awake() {
  // The time scale is static, so a value left by an earlier scene would still hold here.
  platform::Time::timeScale = 1.0f;
  platform::Device::sleepTimeout = platform::Device::NeverSleep;
  FirstRunInitialisation();
}

bool MenuBootstrap::FirstRunInitialisation() {
  if (PrefsStore::GetInt(prefs_keys::kFirstTime) == 1) {
    ApplyStoredVolumes();
    return false;
  }
  // A fresh store gets the first values. A store that already holds progress (its
  // "firstTime" lost or damaged) keeps it: this step only ever raises what is there.
  PrefsStore::SetInt(prefs_keys::kFirstTime, 1);
  RaiseTo(prefs_keys::kLevelsCleared, 1);
  RaiseTo(prefs_keys::kDrivingSchoolLevel, 1);
  // A missing or unreadable choice becomes 0, which falls outside 1..3 and so takes the same path
  // as a bad number.
  const int controls = saved_numbers::StoredInt(prefs_keys::kControls).value_or(0);
  if (controls < 1 || controls > 3) {
    SayReplaced(prefs_keys::kControls);
    PrefsStore::SetInt(prefs_keys::kControls, 2);
    platform::VehicleSettings::SetMobileController(
        platform::VehicleSettings::MobileController::TouchButtons);
  }
  for (const char* key : {prefs_keys::kMusic, prefs_keys::kSound}) {
    if (!saved_numbers::StoredFloat(key)) {
      SayReplaced(key);
      PrefsStore::SetFloat(key, saved_numbers::kDefaultVolume);
    } else {
      PrefsStore::SetFloat(key, saved_numbers::Volume(key));
    }
  }
  // Any stored integer counts, even 0, so a player who has spent everything is not given the
  // starting coins again.
  if (!saved_numbers::StoredInt(prefs_keys::kCoins)) {
    SayReplaced(prefs_keys::kCoins);
    PrefsStore::SetInt(prefs_keys::kCoins, kStartingCoins);
  }
  PrefsStore::SetInt(prefs_keys::Bus(0), 1);
  return true;
}

void MenuBootstrap::ApplyStoredVolumes() {
  float music = saved_numbers::Volume(prefs_keys::kMusic);
  float sound = saved_numbers::Volume(prefs_keys::kSound);
  if (musicSlider) {
    musicSlider->SetValueWithoutNotify(music);
    // Read back because the slider may limit the value to its own range; what is heard and stored
    // then matches what it shows.
    music = musicSlider->value();
  }
  if (soundSlider) {
    soundSlider->SetValueWithoutNotify(sound);
    sound = soundSlider->value();
  }
  if (menuMusic) menuMusic->volume = music;
  PrefsStore::SetFloat(prefs_keys::kMusic, music);
  platform::AudioListener::volume = sound;
  PrefsStore::SetFloat(prefs_keys::kSound, sound);
}

void MenuBootstrap::RaiseTo(const char* key, int least) {
  // A key with no usable integer counts as one below the minimum: with least 1 it reads as 0 and
  // is replaced, while a stored 7 stays.
  if (saved_numbers::StoredInt(key).value_or(least - 1) >= least) return;
  SayReplaced(key);
  PrefsStore::SetInt(key, least);
}

void MenuBootstrap::SayReplaced(const char* key) {
  if (!PrefsStore::HasKey(key)) return;  // a fresh store: nothing to tell
  platform::Log::Warning(std::string("Saved \"") + key +
                         "\" can't be used; the first run's value is stored");
}

}  // namespace game
