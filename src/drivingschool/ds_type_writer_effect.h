#pragma once
// Types the level's instruction into the text on its own object, one character
// at a time with a typing click.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace game {

/// Types the level's instruction 1.5 s after each time it is shown.
class DS_TypeWriterEffect : public platform::Behaviour {
 public:
  static constexpr float kStartDelay = 1.5f;
  static constexpr const char* kContextCall = "Context";

  static inline platform::Ref<DS_TypeWriterEffect> Instance;

  /// Seconds between two typed characters.
  float delay = 0.1f;
  std::string fullText;
  std::string currentText;
  platform::Ref<platform::AudioSource> typerAudioSource;
  platform::AudioClipPtr typerAudioClip;

  void Awake() override { Instance = this; }
  void OnEnable() override;
  void OnDisable() override;

  void Context();
  platform::Routine ShowText();
};

}  // namespace game
