#pragma once
// Removes its object 4 s (game time) after each time it is switched on: the
// emoji popups and coin splashes of the school go by themselves.
#include "platform/core/platform.h"

namespace game {

/// Destroys its object 4 s after it is enabled.
class DS_DestroyObject : public platform::Behaviour {
 public:
  static constexpr float kLifeSeconds = 4.0f;

  void OnEnable() override { platform::Destroy(&gameObject(), kLifeSeconds); }
};

}  // namespace game
