/*
 * Switches the sky between day, evening and night presets and starts or stops rain with its
 * thunder, screen drops, wiper buttons and driver messages. Later steps are queued as delayed
 * calls under a name, and the same name cancels them when the mode changes or the rain is started
 * or stopped. Two memory limits apply: one for rain as a whole, one for the drops on the screen.
 */
#include "world/skybox_changer.h"

#include "platform/present/rain_drop_effect.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_button.h"

namespace game {
namespace {

constexpr const char* kThunder = "playThunderStorm";
constexpr const char* kWiperMsg = "showWiperMsg";
constexpr const char* kLightsOn = "frontLightsOn";
constexpr const char* kLightsOff = "frontLightsOff";
constexpr const char* kStartRain = "startRain";
constexpr float kHeadlightOnDelay = 1.0f;
constexpr float kHeadlightOffDelay = 3.0f;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

void SkyboxChanger::Awake() {
  // The first instance stays; a later one destroys its own object and leaves the shared reference
  // alone.
  if (instance && instance.get() != this) {
    platform::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void SkyboxChanger::ShowDriverMsg(const char* msg) const { onDriverMessage.Invoke(msg); }

void SkyboxChanger::ApplyPreset(const SkyBoxData& preset) {
  platform::RenderSettings::skybox = preset.mySkybox;
  platform::RenderSettings::ambientLight = preset.ambientColorToSet;
  // Raised last, so listeners already find the new sky and ambient light in place.
  preset.myEvent.Invoke();
}

void SkyboxChanger::ScheduleHeadlightHook() {
  // Going from evening to night within the delay restarts the wait instead of queuing a second
  // call.
  CancelInvoke(kLightsOn);
  Invoke(kLightsOn, kHeadlightOnDelay, [this] { frontLightsOn(); });
}

void SkyboxChanger::setDayMode() {
  needHeadlight = false;
  // A lights-on call still waiting from evening or night would otherwise run after day has been
  // set.
  CancelInvoke(kLightsOn);
  ApplyPreset(DaySkybox);
}

void SkyboxChanger::setEveningMode() {
  needHeadlight = true;
  ScheduleHeadlightHook();
  ApplyPreset(EveningSkybox);
}

void SkyboxChanger::setNightMode() {
  needHeadlight = true;
  ScheduleHeadlightHook();
  ApplyPreset(NightSkybox);
}

// Leaves needHeadlight and a lights-on call already waiting as they are.
void SkyboxChanger::setNightModewithoutlights() { ApplyPreset(NightSkybox); }

bool SkyboxChanger::lowend() const { return platform::Device::SystemMemoryMB() < kRainMemoryMB; }

void SkyboxChanger::startRain() {
  if (lowend()) return;
  // Drops the running thunder loop, so starting rain twice does not leave two of them.
  CancelInvoke(kThunder);
  if (rainAnimator) rainAnimator->Play("StartTheRain");
  startRainDropsOnScreen();
  const float firstThunder = platform::Random::Range(1.0f, 4.0f);
  const float thunderPeriod = platform::Random::Range(5.0f, 10.0f);
  // With draws of 2 and 7 seconds, thunder comes at 2, 9, 16 seconds and so on until cancelled.
  InvokeRepeating(kThunder, firstThunder, thunderPeriod, [this] { playThunderStorm(); });
  ShowDriverMsg("Be careful! Rain is about to start.");
  isRaining = true;
  Invoke(kWiperMsg, kWiperMsgDelay, [this] { showWiperMsg(); });
  SetShown(WipersOnButton, true);
}

void SkyboxChanger::stopRain() {
  if (lowend()) return;
  CancelInvoke(kThunder);
  if (rainAnimator) rainAnimator->Play("StopTheRain");
  ShowDriverMsg("Rain will stop soon.");
  // Cleared before the off button is pressed below: if that press reaches WipersTurned(false)
  // while this is still true, the drops start again.
  isRaining = false;
  if (platform::Device::SystemMemoryMB() >= kRainDropsMemoryMB) stopRainDropsOnScreen();
  if (platform::GameObject* off = WipersOffButton.get()) {
    // As if the player had pressed it: whatever the button is bound to switches the wipers off.
    if (auto* button = off->GetComponent<platform::Button>()) button->onClick.Invoke();
  }
  // Set after the press, so the buttons end up this way whatever its handlers did to them.
  SetShown(WipersOnButton, true);
  SetShown(WipersOffButton, false);
  CancelInvoke(kLightsOff);
  Invoke(kLightsOff, kHeadlightOffDelay, [this] { frontLightsOff(); });
}

void SkyboxChanger::startRainDropsOnScreen() {
  if (platform::Device::SystemMemoryMB() < kRainDropsMemoryMB) return;
  platform::Animator* drops = rainDropsAnimator.get();
  if (!drops) return;
  drops->SetEnabled(true);
  if (auto* effect = drops->GetComponent<platform::RainDropEffect>()) effect->SetEnabled(true);
  drops->SetInteger("Value", 1);
}

void SkyboxChanger::stopRainDropsOnScreen() {
  platform::Animator* drops = rainDropsAnimator.get();
  if (!drops) return;
  if (auto* effect = drops->GetComponent<platform::RainDropEffect>()) effect->SetEnabled(false);
  // The animator stays enabled here, so it can still act on the new value.
  drops->SetInteger("Value", 0);
}

// Running wipers clear the drops; switching them off brings the drops back only while it rains.
void SkyboxChanger::WipersTurned(bool on) {
  if (on) {
    stopRainDropsOnScreen();
  } else if (isRaining) {
    startRainDropsOnScreen();
  }
}

void SkyboxChanger::playThunderStorm() {
  if (thunderFeedBack) thunderFeedBack->PlayFeedbacks();
}

void SkyboxChanger::showWiperMsg() { ShowDriverMsg("Use wipers for clear view."); }

void SkyboxChanger::showRandomMode() {
  switch (platform::Random::Range(0, 2)) {
    case 0:
      setDayMode();
      break;
    case 1:
      setNightMode();
      break;
    default:
      setEveningMode();
      break;
  }
}

// A draw of 4 sets night at once and rain after the delay, 0 brings the delayed rain alone, and
// other draws change nothing.
void SkyboxChanger::startRainRandomly() {
  const int draw = platform::Random::Range(0, 6);
  if (draw == 4) {
    setNightMode();
    Invoke(kStartRain, kRandomRainDelay, [this] { startRain(); });
  } else if (draw == 0) {
    Invoke(kStartRain, kRandomRainDelay, [this] { startRain(); });
  }
}

}  // namespace game
