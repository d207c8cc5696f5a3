/*
 * Keeps one indicator state for the bus and derives the lamps, the tick sound and the HUD tint
 * from it. A toggle changes state, tint and sound at once, while the lamps follow at the next
 * blink flip in HandleIndicators. The head lights have their own on/off flag and switch
 * immediately. The wiper, brake and reverse sounds are looping emitters that are created by one
 * call and removed by the next.
 */
#include "drivingschool/ds_light_controller.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/present/ui/ui_image.h"
#include "vehicle/cab_sound.h"

namespace game {
namespace {

using platform::Ref;

void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

/// Tints one of the controller's HUD images: white when off, the pressed tint when on. A scene
/// without the controller or the image keeps driving; only the tint is lost.
void Tint(Ref<platform::Image> DS_GameController::*image, bool on) {
  DS_GameController* controller = DS_GameController::instance.get();
  if (!controller) return;
  if (platform::Image* target = (controller->*image).get()) {
    target->color = on ? controller->btnPressedColor : platform::Color::white();
  }
}

}  // namespace

void DS_LightController::Awake() { instance = this; }

void DS_LightController::Start() {
  // UpdateIndicatorSound needs this source: while the reference is empty, a toggle changes state
  // and tint without a tick.
  auto* source = gameObject().AddComponent<platform::AudioSource>();
  source->clip = indicatorSoundClip;
  source->loop = true;
  indicatorAudioSource = source;
}

void DS_LightController::Update() {
  // Input comes first, so a blink flip due in the same frame already shows the newly chosen state.
  HandleInput();
  HandleIndicators();
}

void DS_LightController::HandleInput() {
  using platform::Input;
  using platform::KeyCode;
  // One toggle per frame: left wins over right, and right over H, when the keys go down together.
  if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    ToggleLeftIndicator();
  } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
    ToggleRightIndicator();
  } else if (Input::GetKeyDown(KeyCode::H)) {
    ToggleDoubleIndicator();
  }
}

void DS_LightController::Toggle(IndicatorState state,
                                Ref<platform::Image> DS_GameController::*image) {
  // Only the pressed button's image changes: going from Left to Right leaves the left image
  // pressed until it is pressed again.
  const bool on = currentIndicatorState != state;
  // Choosing the active state again turns it off: Left during Left gives None, but Left during
  // Double gives Left.
  currentIndicatorState = on ? state : IndicatorState::None;
  Tint(image, on);
  UpdateIndicatorSound();
}

void DS_LightController::ToggleLeftIndicator() {
  Toggle(IndicatorState::Left, &DS_GameController::leftIndicator);
}

void DS_LightController::ToggleRightIndicator() {
  Toggle(IndicatorState::Right, &DS_GameController::rightIndicator);
}

void DS_LightController::ToggleDoubleIndicator() {
  Toggle(IndicatorState::Double, &DS_GameController::doubleIndicatorIcon);
}

void DS_LightController::UpdateIndicatorSound() {
  platform::AudioSource* tick = indicatorAudioSource.get();
  if (!tick) return;
  if (currentIndicatorState != IndicatorState::None) {
    // Stopping first makes the clip start from its beginning when one state follows another
    // directly.
    tick->Stop();
    tick->Play();
  } else {
    tick->Stop();
  }
}

void DS_LightController::HandleIndicators() {
  indicatorTimer += platform::Time::deltaTime;
  // With the default interval of 0.5 s a full on-off cycle takes about 1 s. The timer also runs
  // while no indicator is on, so the first flip after a toggle comes within one interval and can
  // be the dark half.
  if (indicatorTimer < indicatorInterval) return;
  indicatorTimer = 0.0f;
  indicatorsOn = !indicatorsOn;
  switch (currentIndicatorState) {
    case IndicatorState::Left:
      // The false for the other side puts out a lamp that the previous state left lit.
      SetIndicators(indicatorsOn, false);
      break;
    case IndicatorState::Right:
      SetIndicators(false, indicatorsOn);
      break;
    case IndicatorState::Double:
      SetIndicators(indicatorsOn, indicatorsOn);
      break;
    case IndicatorState::None:
      // The lamps go out here rather than in Toggle, so they can stay lit for up to one interval
      // after switching off.
      SetIndicators(false, false);
      break;
  }
}

void DS_LightController::SetIndicators(bool left, bool right) {
  Show(leftIndicator, left);
  Show(rightIndicator, right);
}

void DS_LightController::frontLightsToggle() {
  lightsOnSound();
  isLightOn = !isLightOn;
  Tint(&DS_GameController::headlightIcon, isLightOn);
  Show(frontLights, isLightOn);
}

platform::AudioSource* DS_LightController::CreateAudioSource(
    const std::string& audioName, float minDistance, float volume,
    const platform::AudioClipPtr& audioClip, bool loop, bool playNow, bool destroyAfterFinished) {
  return cab_sound::Create(transform(), audioName, minDistance, volume, audioClip, loop, playNow,
                           destroyAfterFinished);
}

void DS_LightController::lightsOnSound() {
  cab_sound::PlayOnce(transform(), lightsOnSource, "lightsOnSound", lightsOnClip);
}

void DS_LightController::playHornSound() {
  cab_sound::PlayOnce(transform(), hornSource, "hornSound", hornClip);
}

void DS_LightController::ToggleEmitter(Ref<platform::AudioSource>& source, const char* name,
                                       float volume, const platform::AudioClipPtr& clip) {
  // The reference doubles as the on/off state: while it holds a source, the call removes that
  // source and creates nothing.
  if (source) {
    cab_sound::Remove(source);
    return;
  }
  source = CreateAudioSource(name, kEmitterMinDistance, volume, clip, true, true, false);
}

void DS_LightController::playWiperSound() {
  ToggleEmitter(windShieldSource, "windShieldSound", 1.0f, windShieldClip);
}

void DS_LightController::playBrakeSound() {
  // The brake and reverse emitters are made silent on purpose: the bus's own sounds cover them.
  ToggleEmitter(brakeSource, "brakeSound", 0.0f, brakeClip);
}

void DS_LightController::playReverseSound() {
  ToggleEmitter(reverseSource, "reverseSound", 0.0f, reverseClip);
}

}  // namespace game
