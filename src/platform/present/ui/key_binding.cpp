#include "platform/present/ui/key_binding.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_raycaster.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

bool KeyBinding::Pressed() const {
  if (!action.empty()) return KeyBindingTable::PressedThisFrame(action);
  return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}

bool KeyBinding::Reachable(const Selectable& control) {
  if (!control.IsInteractable()) return false;
  // What a finger on the control's centre would press: a panel over it that
  // takes the pointer (the loading screen, the pause panel) takes the key too.
  const Vec2 screen = Screen::size();
  Graphic* hit = FindHit(WorldRectOf(control.gameObject(), screen).center(), screen);
  return !hit || FindControlFor(hit->gameObject()) == &control;
}

void KeyBinding::OnEnable() { shownInFrame_ = Time::frameCount; }

void KeyBinding::Update() {
  if (!Pressed()) return;
  // A control that came into view this frame waits for the next press: the
  // Escape that opens the pause panel must not close it again through the
  // panel's own Escape binding.
  if (Time::frameCount <= shownInFrame_) return;
  // The control on this object, not one above it: a shortcut belongs to its own button.
  Selectable* control = GetComponent<Selectable>();
  if (!control || !Reachable(*control)) return;
  control->OnPointerClick();
}

}  // namespace platform
