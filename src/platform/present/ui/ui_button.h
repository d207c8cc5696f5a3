#pragma once
// A push button: its click runs the actions the scene bound to it.
#include "platform/core/event.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  EventList onClick;

  /// Runs onClick, but only while the button is interactable, active and
  /// enabled; returns whether it ran. A failing action is logged, not thrown.
  bool Click();
  void OnPointerClick() override { Click(); }
};

}  // namespace platform
