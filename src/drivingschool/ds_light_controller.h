#pragma once
// The driving-school bus's indicators, head lights and cab sounds. The rule
// checkpoints judge its indicator state; the HUD's indicator and head-light
// images follow it.
#include <cstdint>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "vehicle/cab_sound.h"

namespace platform {
class Image;
}  // namespace platform

namespace game {

class DS_GameController;

/// Blinks the indicator lamps, switches the head lights and plays the cab sounds of one
/// driving-school bus; the left and right arrow keys and H work as well as the HUD buttons.
class DS_LightController : public platform::Behaviour {
 public:
  enum class IndicatorState : std::int32_t { None = 0, Left = 1, Right = 2, Double = 3 };

  static constexpr float kEmitterMinDistance = cab_sound::kMinDistance;

  static inline platform::Ref<DS_LightController> instance;

  IndicatorState currentIndicatorState = IndicatorState::None;
  platform::Ref<platform::GameObject> leftIndicator;
  platform::Ref<platform::GameObject> rightIndicator;
  platform::Ref<platform::GameObject> frontLights;
  bool isLightOn = false;
  /// The blink phase: lamps of the indicated side lit.
  bool indicatorsOn = false;
  float indicatorInterval = 0.5f;
  float indicatorTimer = 0.0f;

  platform::AudioClipPtr indicatorSoundClip;
  platform::AudioClipPtr reverseClip;
  platform::AudioClipPtr brakeClip;
  platform::AudioClipPtr windShieldClip;
  platform::AudioClipPtr hornClip;
  platform::AudioClipPtr lightsOnClip;

  platform::Ref<platform::AudioSource> indicatorAudioSource;
  platform::Ref<platform::AudioSource> reverseSource;
  platform::Ref<platform::AudioSource> brakeSource;
  platform::Ref<platform::AudioSource> windShieldSource;
  platform::Ref<platform::AudioSource> hornSource;
  platform::Ref<platform::AudioSource> lightsOnSource;

  /// The bus's side-mirror views, switched by the HUD's mirror buttons.
  platform::Ref<platform::GameObject> rightMirror;
  platform::Ref<platform::GameObject> leftMirror;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ToggleLeftIndicator();
  void ToggleRightIndicator();
  /// Hazard lights on, or off when they are on.
  void ToggleDoubleIndicator();
  void frontLightsToggle();

  /// Sounds the horn once; a horn still sounding is not restarted.
  void playHornSound();
  /// Starts the looping wiper sound, or removes it when it runs.
  void playWiperSound();
  /// Toggles the (silent) brake emitter.
  void playBrakeSound();
  /// Toggles the (silent) reverse emitter.
  void playReverseSound();
  /// The head-light switch click; one still sounding is not restarted.
  void lightsOnSound();

  /// Ticks while any indicator is on, silent otherwise.
  void UpdateIndicatorSound();
  void SetIndicators(bool left, bool right);
  void HandleInput();
  void HandleIndicators();

  /// A child emitter on the bus; with `destroyAfterFinished` it goes after the clip's length.
  platform::AudioSource* CreateAudioSource(const std::string& audioName, float minDistance,
                                           float volume, const platform::AudioClipPtr& audioClip,
                                           bool loop, bool playNow, bool destroyAfterFinished);

 private:
  void Toggle(IndicatorState state, platform::Ref<platform::Image> DS_GameController::*image);
  void ToggleEmitter(platform::Ref<platform::AudioSource>& source, const char* name, float volume,
                     const platform::AudioClipPtr& clip);
};

}  // namespace game
