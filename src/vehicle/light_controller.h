#pragma once
// The player vehicle's indicators, head lights and cab sounds, mirrored on the
// HUD images the scene hands it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_image.h"

namespace game {

/// Blinks the indicator lamps, switches the head lights and plays the cab
/// sounds of one career, free-driving or open-world vehicle.
class LightController : public platform::Behaviour {
 public:
  enum IndState : std::int32_t { LeftInd = 0, RightInd = 1, DoubleInd = 2, None = 3 };

  /// HUD tints: off, on, and the lit phase of the side images under hazard lights.
  static constexpr platform::Color kOffTint{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr platform::Color kOnTint{1.0f, 0.922f, 0.016f, 1.0f};
  static constexpr platform::Color kHazardTint{1.0f, 0.64f, 0.0f, 1.0f};
  /// The blink tick: first after the vehicle's first frame, then every half second.
  static constexpr float kFirstTick = 1.0f;
  static constexpr float kTickPeriod = 0.5f;

  static inline platform::Ref<LightController> instance;

  /// The HUD images that mirror the player's lamps. Class-wide, because the
  /// vehicle is spawned after the scene: the scene builder that makes the HUD
  /// sets them, and a scene without them keeps driving with no tint.
  struct HudLamps {
    platform::Ref<platform::Image> leftIndicator;
    platform::Ref<platform::Image> rightIndicator;
    platform::Ref<platform::Image> doubleIndicator;
    platform::Ref<platform::Image> frontLights;
  };
  static inline HudLamps hudLamps;

  IndState indicatorState = None;
  platform::Ref<platform::GameObject> leftInd;
  platform::Ref<platform::GameObject> rightInd;
  platform::Ref<platform::GameObject> frontLights;
  std::int32_t radioChatterCounter = 0;
  bool isLeft = false;
  bool isRight = false;
  bool isLightOn = false;

  platform::AudioClipPtr reverseClip;
  platform::AudioClipPtr brakeClip;
  platform::AudioClipPtr windShieldClip;
  platform::AudioClipPtr hornClip;
  platform::AudioClipPtr indicatorClip;
  platform::AudioClipPtr lightsOnClip;
  platform::AudioClipPtr parkClip;
  std::vector<platform::AudioClipPtr> radioChatterClips;

  platform::Ref<platform::AudioSource> reverseSource;
  platform::Ref<platform::AudioSource> brakeSource;
  platform::Ref<platform::AudioSource> windShieldSource;
  platform::Ref<platform::AudioSource> hornSource;
  platform::Ref<platform::AudioSource> radioChatter;
  platform::Ref<platform::AudioSource> indicatorSource;
  platform::Ref<platform::AudioSource> lightsOnSource;
  platform::Ref<platform::AudioSource> parkSource;

  void Awake() override;
  void Start() override;

  void leftIndOn();
  void rightIndOn();
  /// Hazard lights on or off.
  void doubleIndicators();
  void frontLightsToggle();

  /// Sounds the horn once; ignored while the horn still sounds.
  void playHornSound();
  /// Starts the indicator ticking while an indicator is on, stops it when none is.
  void playIndicatorSound();
  /// The head-light switch click.
  void lightsOnSound();
  /// Starts the looping wiper sound, or removes it when it runs.
  void playWiperSound();
  /// Restarts the park-brake sound from the beginning.
  void playParkSound();
  /// Plays the next of the first five radio-chatter clips; ignored while one still sounds.
  void playRadioChatter();
  void playBrakeSound();
  void playReverseSound();
  void handbrakeSound();

  /// Makes a child sound emitter on this vehicle; with `destroyAfterFinished` it
  /// is destroyed after the clip's length, so it sounds exactly once.
  platform::AudioSource* CreateAudioSource(const std::string& audioName, float minDistance,
                                           float volume, const platform::AudioClipPtr& audioClip,
                                           bool loop, bool playNow, bool destroyAfterFinished);

  /// One blink step of the lamps and the side HUD images.
  void IndicatorFunction();

 private:
  static void SetShown(const platform::Ref<platform::GameObject>& object, bool shown);
  static bool IsLit(const platform::Ref<platform::GameObject>& object);
};

}  // namespace game
