/*
 * Both setters and a click end in Set, which updates the check mark, lets the group turn its other
 * toggles off, and notifies last.
 */
#include "platform/present/ui/ui_toggle.h"

#include "platform/core/engine.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_toggle_group.h"

namespace platform {

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored before the group is told, because the other toggles' listeners run during that call and
  // should already see this one on.
  isOn_ = on;
  if (Graphic* mark = graphic.get()) mark->SetEnabled(on);
  if (on) {
    if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this);
  }
  if (notify) Engine::Guard("onValueChanged", *this, [&] { onValueChanged.Invoke(isOn_); });
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick() {
  if (!IsInteractable()) return;
  ToggleGroup* g = group.get();
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

}  // namespace platform
