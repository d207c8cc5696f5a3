#include "menu/menu_bootstrap.h"

#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"

namespace game {

using platform::PrefsStore;

void MenuBootstrap::Awake() {
  platform::Time::timeScale = 1.0f;
  platform::Device::sleepTimeout = platform::Device::NeverSleep;
  FirstRunInitialisation();
}

bool MenuBootstrap::FirstRunInitialisation() {
  if (PrefsStore::GetInt(prefs_keys::kFirstTime) == 1) {
    float music = PrefsStore::GetFloat(prefs_keys::kMusic);
    float sound = PrefsStore::GetFloat(prefs_keys::kSound);
    if (musicSlider) {
      musicSlider->SetValueWithoutNotify(music);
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
    return false;
  }
  PrefsStore::SetInt(prefs_keys::kFirstTime, 1);
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, 1);
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 1);
  PrefsStore::SetInt(prefs_keys::kControls, 2);
  platform::VehicleSettings::SetMobileController(
      platform::VehicleSettings::MobileController::TouchButtons);
  PrefsStore::SetFloat(prefs_keys::kMusic, 1.0f);
  PrefsStore::SetFloat(prefs_keys::kSound, 1.0f);
  PrefsStore::SetInt(prefs_keys::kCoins, kStartingCoins);
  PrefsStore::SetInt(prefs_keys::Bus(0), 1);
  return true;
}

}  // namespace game
