#pragma once
// Types a paragraph into a HUD or panel text one character at a time, with a
// typing click, and then blinks a cursor for two seconds.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class TextsWriter : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> uiText;
  std::string paragraph;
  /// Pause after each character, seconds.
  float typingSpeed = 0.05f;
  /// Wait before the first character, seconds.
  float startDelay = 1.0f;
  platform::AudioClipPtr typingSound;
  /// Added to this object when the component is created; plays the clicks.
  platform::Ref<platform::AudioSource> audioSource;
  /// The typing sequence under way, if any.
  platform::RoutineHandle typingRoutine;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine StartTyping();
  platform::Routine TypeText(std::string text);
  platform::Routine BlinkCursor(float duration);
};

}  // namespace game
