/*
 * Invokes a button's bound actions on a click, unless the button isn't interactable.
 */
#include "platform/present/ui/ui_button.h"

#include "platform/core/engine.h"

namespace platform {

bool Button::Click() {
  if (!IsInteractable()) return false;
  Engine::Guard("onClick", *this, [&] { onClick.Invoke(); });
  return true;
}

}  // namespace platform
