#pragma once
// The frame rate on the HUD: the rate of a single frame, refreshed about once
// a second of real time, also while the game is paused.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class HUDFPS : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> _fpsText;
  /// Seconds of unscaled time between refreshes.
  float _hudRefreshRate = 1.0f;
  /// Unscaled time of the next refresh.
  float _timer = 0.0f;

  void Update() override;
};

}  // namespace game
