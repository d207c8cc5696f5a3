/*
 * Routes pointer and text input to controls. A press hit-tests the UI and remembers the
 * interactable control it lands on; drags and the release then go to that control wherever the
 * pointer is, and a click follows only if the release still lands on it. Text goes to the focused
 * input field, which registers and removes itself through SetFocus and ClearFocus.
 */
#include "platform/present/ui/ui_event_system.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_raycaster.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

namespace {

Selectable* ControlAt(Vec2 point) {
  Graphic* hit = FindHit(point, Screen::size());
  return hit ? FindControlFor(hit->gameObject()) : nullptr;
}

}  // namespace

void UiEventSystem::PointerDown(Vec2 point) {
  Selectable* control = ControlAt(point);
  // Pressing anything but the focused field, empty space included, ends its editing before the new
  // control hears of the press.
  if (InputField* field = focused_.get(); field && field != control) field->OnDeselect();
  pressed_.reset();
  if (!control || !control->IsInteractable()) return;
  pressed_ = control;
  Engine::Guard("OnPointerDown", *control, [&] { control->OnPointerDown(point, Screen::size()); });
}

void UiEventSystem::PointerMove(Vec2 point) {
  Selectable* control = pressed_.get();
  if (!control || !control->IsInteractable()) return;
  Engine::Guard("OnDrag", *control, [&] { control->OnDrag(point, Screen::size()); });
}

void UiEventSystem::PointerUp(Vec2 point) {
  lastClicked_.reset();
  Selectable* control = pressed_.get();
  // Forgotten before the handlers run, so the press is over whatever they do.
  pressed_.reset();
  if (!control) return;
  Engine::Guard("OnPointerUp", *control, [&] { control->OnPointerUp(point, Screen::size()); });
  // A release over the control that was pressed clicks it; sliding off cancels.
  if (!control->alive() || ControlAt(point) != control || !control->IsInteractable()) return;
  lastClicked_ = control;
  Engine::Guard("OnPointerClick", *control, [&] { control->OnPointerClick(); });
}

Selectable* UiEventSystem::Tap(Vec2 point) {
  PointerDown(point);
  PointerUp(point);
  return lastClicked_.get();
}

void UiEventSystem::TypeText(std::string_view utf8) {
  if (InputField* field = focused_.get()) field->TypeText(utf8);
}

void UiEventSystem::Backspace() {
  if (InputField* field = focused_.get()) field->Backspace();
}

void UiEventSystem::Submit() {
  if (InputField* field = focused_.get()) field->Submit();
}

void UiEventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The new field is stored before the old one is deactivated: that calls ClearFocus with the old
  // field, which then no longer matches and leaves the new focus alone.
  focused_ = field;
  if (old) old->DeactivateInputField();
}

void UiEventSystem::ClearFocus(InputField* field) {
  if (focused_ == field) focused_.reset();
}

void UiEventSystem::FrameStart() {
  if (!readsPointerInput) return;
  Vec2 at = Input::mousePosition;
  // Down, move, up in this order lets a press and release within one frame still make a click.
  if (Input::GetMouseButtonDown(0)) PointerDown(at);
  if (Input::GetMouseButton(0)) PointerMove(at);
  if (Input::GetMouseButtonUp(0)) PointerUp(at);
}

}  // namespace platform
