#include "platform/present/key_binding.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

bool KeyBinding::Pressed() const {
  if (!action.empty()) return KeyBindingTable::PressedThisFrame(action);
  return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

void KeyBinding::Update() {
  if (!Pressed()) return;
  // The control on this object, not one above it: a shortcut belongs to its own button.
  Selectable* control = GetComponent<Selectable>();
  if (!control || !control->IsInteractable()) return;
  control->OnPointerClick();
}

}  // namespace platform
