/*
 * Turns button presses into lamp, HUD and sound changes for one vehicle. The indicator buttons
 * write indicatorState, and a single repeating tick reads it to flip the lamps and their HUD
 * tints. The sounds are child emitters made through cab_sound, whose stored references tell
 * whether one is running. A press must therefore set the state before it calls playIndicatorSound,
 * which chooses between starting and stopping from that state alone.
 */
#include "vehicle/light_controller.h"

#include <cstddef>

#include "vehicle/cab_sound.h"

namespace game {
namespace {

using platform::Color;
using platform::Image;
using platform::Ref;

constexpr float kEmitterMinDistance = cab_sound::kMinDistance;
// The chatter counter wraps at this count whatever the list's length: 0, 1, 2, 3, 4, then 0 again.
constexpr int kRadioChatterClipCount = 5;

/// Tints one of the HUD's lamp images. A scene without the image keeps
/// driving; only the tint is lost.
void Tint(Ref<Image> LightController::HudLamps::*image, const Color& tint) {
  // The member pointer picks the lamp within the class-wide set, so one helper serves all four
  // images.
  if (Image* target = (LightController::hudLamps.*image).get()) target->color = tint;
}

}  // namespace

// The controller that wakes last takes the slot, so `instance` names one vehicle at a time.
void LightController::Awake() { instance = this; }

void LightController::Start() {
  isLeft = false;
  isRight = false;
  indicatorState = None;
  radioChatterCounter = 0;
  // One timer serves every indicator state and keeps running while none is on; presses change only
  // what the next tick finds.
  InvokeRepeating("IndicatorFunction", kFirstTick, kTickPeriod, [this] { IndicatorFunction(); });
}

void LightController::SetShown(const Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.get()) target->SetActive(shown);
}

bool LightController::IsLit(const Ref<platform::GameObject>& object) {
  platform::GameObject* target = object.get();
  // A lamp under an inactive parent counts as dark, so the blink keeps taking its "show" branch
  // until the parent is active again.
  return target && target->activeInHierarchy();
}

void LightController::leftIndOn() {
  // The value before the flip decides the branch. Switching on lights the lamp at once instead of
  // waiting up to half a second for the tick, which then starts with the dark phase.
  const bool wasOn = isLeft;
  isLeft = !isLeft;
  if (wasOn) {
    indicatorState = None;
    SetShown(leftInd, false);
    Tint(&HudLamps::leftIndicator, kOffTint);
  } else {
    indicatorState = LeftInd;
    SetShown(leftInd, true);
    Tint(&HudLamps::leftIndicator, kOnTint);
  }
  // Comes after the state change, since None removes the ticking and any other state starts it.
  playIndicatorSound();
}

void LightController::rightIndOn() {
  const bool wasOn = isRight;
  isRight = !isRight;
  if (wasOn) {
    indicatorState = None;
    SetShown(rightInd, false);
    Tint(&HudLamps::rightIndicator, kOffTint);
  } else {
    indicatorState = RightInd;
    SetShown(rightInd, true);
    Tint(&HudLamps::rightIndicator, kOnTint);
  }
  playIndicatorSound();
}

// The state itself is the toggle here, not a flag. Switching on leaves the side lamps to the next
// tick, while switching off darkens them at once.
void LightController::doubleIndicators() {
  if (indicatorState == DoubleInd) {
    SetShown(leftInd, false);
    SetShown(rightInd, false);
    indicatorState = None;
    playIndicatorSound();
    Tint(&HudLamps::doubleIndicator, kOffTint);
    Tint(&HudLamps::leftIndicator, kOffTint);
    Tint(&HudLamps::rightIndicator, kOffTint);
    return;
  }
  indicatorState = DoubleInd;
  Tint(&HudLamps::doubleIndicator, kOnTint);
  playIndicatorSound();
}

void LightController::IndicatorFunction() {
  switch (indicatorState) {
    case DoubleInd:
      // The left lamp decides for both sides, which brings them into step: left lit and right dark
      // on entry gives both dark, then both lit on the following tick.
      if (!IsLit(leftInd)) {
        SetShown(leftInd, true);
        SetShown(rightInd, true);
        Tint(&HudLamps::leftIndicator, kHazardTint);
        Tint(&HudLamps::rightIndicator, kHazardTint);
      } else {
        SetShown(leftInd, false);
        SetShown(rightInd, false);
        Tint(&HudLamps::leftIndicator, kOffTint);
        Tint(&HudLamps::rightIndicator, kOffTint);
      }
      break;
    case RightInd:
      if (!IsLit(rightInd)) {
        SetShown(rightInd, true);
        Tint(&HudLamps::rightIndicator, kOnTint);
      } else {
        SetShown(rightInd, false);
        Tint(&HudLamps::rightIndicator, kOffTint);
      }
      break;
    case LeftInd:
      if (!IsLit(leftInd)) {
        SetShown(leftInd, true);
        Tint(&HudLamps::leftIndicator, kOnTint);
      } else {
        SetShown(leftInd, false);
        Tint(&HudLamps::leftIndicator, kOffTint);
      }
      break;
    default:
      // With no indicator on, each tick darkens both lamps again but leaves the HUD tints to the
      // button handlers.
      SetShown(leftInd, false);
      SetShown(rightInd, false);
      break;
  }
}

void LightController::frontLightsToggle() {
  lightsOnSound();
  // The flag holds the state, not the lamp object, so the HUD tint still toggles on a vehicle
  // without a frontLights object.
  isLightOn = !isLightOn;
  Tint(&HudLamps::frontLights, isLightOn ? kOnTint : kOffTint);
  SetShown(frontLights, isLightOn);
}

platform::AudioSource* LightController::CreateAudioSource(const std::string& audioName,
                                                          float minDistance, float volume,
                                                          const platform::AudioClipPtr& audioClip,
                                                          bool loop, bool playNow,
                                                          bool destroyAfterFinished) {
  return cab_sound::Create(transform(), audioName, minDistance, volume, audioClip, loop, playNow,
                           destroyAfterFinished);
}

void LightController::playHornSound() {
  cab_sound::PlayOnce(transform(), hornSource, "hornSound", hornClip);
}

void LightController::lightsOnSound() {
  cab_sound::PlayOnce(transform(), lightsOnSource, "lightsOnSound", lightsOnClip);
}

void LightController::playRadioChatter() {
  // Returning before the counter moves means that a press during a running clip does not skip the
  // next one.
  if (radioChatter) return;
  const auto index = static_cast<std::size_t>(radioChatterCounter);
  if (radioChatterCounter < 0 || index >= radioChatterClips.size()) {
    // A template with fewer than five clips stays silent on the missing ones
    // instead of reading past its list.
    platform::Log::Warning("Radio chatter clip " + std::to_string(radioChatterCounter) +
                           " is not set!");
  } else {
    radioChatter = CreateAudioSource("radioChatter", kEmitterMinDistance, 1.0f,
                                     radioChatterClips[index], true, true, true);
  }
  // Advances after a missing clip too, so a gap cannot block the sequence: with three clips set,
  // the calls play 0, 1 and 2, warn twice, then play 0 again.
  radioChatterCounter =
      radioChatterCounter >= kRadioChatterClipCount - 1 ? 0 : radioChatterCounter + 1;
}

void LightController::playParkSound() {
  // Dropping the running emitter first is what makes a new call start over, where PlayOnce would
  // ignore it.
  cab_sound::Remove(parkSource);
  parkSource =
      CreateAudioSource("parkSound", kEmitterMinDistance, 1.0f, parkClip, true, true, true);
}

void LightController::playIndicatorSound() {
  if (indicatorState == None) {
    cab_sound::Remove(indicatorSource);
    return;
  }
  // Going from one indicator state to another keeps the running emitter, so the ticking carries on
  // without a restart.
  if (indicatorSource) return;
  indicatorSource = CreateAudioSource("indicatorSound", kEmitterMinDistance, 1.0f, indicatorClip,
                                      true, true, false);
}

void LightController::playWiperSound() {
  // The reference is the on/off switch: this emitter has no timed end, so it loops until the next
  // call removes it.
  if (windShieldSource) {
    cab_sound::Remove(windShieldSource);
    return;
  }
  windShieldSource = CreateAudioSource("windShieldSound", kEmitterMinDistance, 1.0f, windShieldClip,
                                       true, true, false);
}

// Only the newest brake and reverse emitters are kept; the older one is
// released rather than left looping silently on the vehicle.
void LightController::playBrakeSound() {
  cab_sound::Remove(brakeSource);
  // Starts looping at volume 0, so it is inaudible until the volume of brakeSource is raised.
  brakeSource =
      CreateAudioSource("brakeSound", kEmitterMinDistance, 0.0f, brakeClip, true, true, false);
}

void LightController::playReverseSound() {
  cab_sound::Remove(reverseSource);
  // Silent at first like the brake emitter; reverseSource is the handle for raising its volume.
  reverseSource =
      CreateAudioSource("reverseSound", kEmitterMinDistance, 0.0f, reverseClip, true, true, false);
}

void LightController::handbrakeSound() {}

}  // namespace game
