#pragma once
// The menu's start-up step: on a fresh install it writes the saved state's
// first values; on every later start it applies the stored volumes.
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_slider.h"

namespace game {

/// Runs the first-run initialisation of the saved state when the menu scene is created.
class MenuBootstrap : public platform::Behaviour {
 public:
  static constexpr int kStartingCoins = 1000;

  /// The menu's music; its volume follows "music".
  platform::Ref<platform::AudioSource> menuMusic;
  /// The menu's volume sliders, when it has them.
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Slider> soundSlider;

  void Awake() override;

  /// On a fresh install ("firstTime" not 1): writes the eight first keys and
  /// returns true; progress the store already holds is never lowered. Otherwise
  /// applies the stored volumes and returns false.
  bool FirstRunInitialisation();

 private:
  /// Music and sound from the store, within 0..1, applied and written back.
  void ApplyStoredVolumes();
  /// Stores `least` under `key` unless it already holds an integer at least that large.
  static void RaiseTo(const char* key, int least);
  /// Logs that a key the store holds could not be used and is replaced.
  static void SayReplaced(const char* key);
};

}  // namespace game
