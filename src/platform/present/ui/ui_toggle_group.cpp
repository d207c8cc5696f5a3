/*
 * Looks its members up afresh on each call instead of keeping a list, so a toggle joins or leaves
 * simply by changing its group field.
 */
#include "platform/present/ui/ui_toggle_group.h"

#include "platform/core/game_object.h"
#include "platform/present/ui/ui_toggle.h"

namespace platform {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> mine;
  for (Toggle* t : FindObjectsOfType<Toggle>(true)) {
    if (t->group == this) mine.push_back(t);
  }
  return mine;
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  for (Toggle* t : Toggles()) {
    // Toggle::Set tells the group only about toggles turning on, so switching these off does not
    // lead back here.
    if (t != &on && t->isOn()) t->SetIsOn(false);
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> active;
  for (Toggle* t : Toggles()) {
    if (t->isOn()) active.push_back(t);
  }
  return active;
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : Toggles()) t->SetIsOn(false);
}

}  // namespace platform
