#pragma once
// Turns a number already written into a text into a count-up from 0 ending
// in " PTS", each time the text is shown.
#include "platform/core/platform.h"
#include "platform/present/tween/tween.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class CounterText : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> uiText;
  /// Length of the count, seconds.
  float duration = 2.0f;
  /// Wait before the count starts, seconds.
  float startDelay = 1.0f;

  void OnEnable() override;

 private:
  platform::Routine CountUp();
  platform::Tween count_;
};

}  // namespace game
