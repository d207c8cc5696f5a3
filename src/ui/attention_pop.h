#pragma once
// A control that pops to catch the eye (a number turning red): it swells to `peak` times the
// size its layout gives it and settles back. The pop scales from that size, so a control drawn
// larger on a screen held upright pops from its upright size instead of shrinking to the
// sideways one.
#include "platform/core/platform.h"
#include "platform/present/tween/tween.h"

namespace game {

class AttentionPop : public platform::Behaviour {
 public:
  /// How much larger the control is at the top of the pop.
  float peak = 1.4f;
  /// Seconds to swell, and as long again to settle.
  float duration = 0.15f;

  /// Pops from the layout's size; a pop under way starts again from there.
  void Pop();
  /// True while a pop is under way.
  [[nodiscard]] bool popping() const { return tween_.IsActive(); }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  // `swell` times the layout's size: through the control's upright place where it has one
  // (which follows the screen as it turns), else on the scale it had when the pop began.
  void Swell(float swell);

  platform::Tween tween_;
  platform::Vec3 layoutScale_{1.0f};
};

}  // namespace game
