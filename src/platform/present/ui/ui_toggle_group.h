#pragma once
// Radio behaviour for toggles: at most one toggle of the group is on.
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Toggle;

class ToggleGroup : public Behaviour {
 public:
  /// False keeps one toggle on: pressing the toggle that is on does nothing.
  bool allowSwitchOff = false;

  /// Turns every other toggle of the group off (with notification).
  void NotifyToggleOn(Toggle& on);
  /// The group's toggles that are on, in creation order.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff();
  /// Every toggle whose group is this one, inactive ones included.
  std::vector<Toggle*> Toggles() const;
};

}  // namespace platform
