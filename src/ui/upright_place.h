#pragma once
// A control with a place of its own on a screen held upright: where the canvas follows the
// width of a narrow screen and the design's sideways places leave it small, it stands
// elsewhere and is drawn larger (its text with it), and back again once the screen turns.
#include "platform/core/platform.h"

namespace game {

/// On a centred control of a canvas: switches it between its sideways and its upright place.
class UprightPlace : public platform::Behaviour {
 public:
  platform::Vec2 sidewaysAt{0.0f};
  platform::Vec2 uprightAt{0.0f};
  /// How much larger the control is drawn upright (1: as sideways).
  float uprightScale = 1.0f;

  /// Puts the control where the screen as it is now wants it.
  void Apply();
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
