#pragma once
// Fades and locks a whole panel at once: every element below multiplies its
// alpha by the group's, and a group can keep its elements from being pressed.
#include "platform/core/component.h"

namespace platform {

class GameObject;

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  /// False makes every control below refuse presses and clicks.
  bool interactable = true;
  /// False lets pointer hits pass through every element below.
  bool blocksRaycasts = true;
  /// True stops the groups above this one from counting for its elements.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the enabled groups from `object` up (0..1).
  static float EffectiveAlpha(const GameObject& object);
  /// False when an enabled group from `object` up refuses interaction.
  static bool AllowsInteraction(const GameObject& object);
  /// False when an enabled group from `object` up lets hits pass through.
  static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace platform
