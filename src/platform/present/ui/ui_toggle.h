#pragma once
// An on/off switch with a check mark, optionally one of a radio group.
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Ref<ToggleGroup> group;
  /// The check mark: enabled exactly while the toggle is on (optional).
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Notifies the listeners when the state changes; in a group, turning on turns the others off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  /// A press: flips the state, unless the group keeps this toggle on.
  void OnPointerClick() override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = false;
};

}  // namespace platform
