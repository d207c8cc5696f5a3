#pragma once
// A keyboard shortcut for a HUD control: when one of its keys goes down, the
// Button (or any other control) on the same object is pressed as if clicked,
// so the scene decides which key works which button (L the head lights, H the
// horn, Escape the pause button). Keys come from the game's KeyBindingTable
// when the binding names an action, so a rebind in the settings takes effect
// at once; a binding may also list its own keys. A key reaches only what the
// player could press: the control must be shown, interactable and not covered
// by a panel that takes the pointer. Works the same headless, from scenario keys.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"

namespace platform {

class Selectable;

class KeyBinding : public Behaviour {
 public:
  /// The action of the KeyBindingTable whose keys press the control (e.g. "Horn").
  std::string action;
  /// Keys of this binding alone, used when `action` is empty.
  std::vector<KeyCode> keys;

  KeyBinding() = default;
  explicit KeyBinding(std::vector<KeyCode> bound) : keys(std::move(bound)) {}
  explicit KeyBinding(std::string boundAction) : action(std::move(boundAction)) {}

  /// True when one of the keys went down this frame.
  [[nodiscard]] bool Pressed() const;
  /// True when a press on the centre of `control` would reach it.
  static bool Reachable(const Selectable& control);
  void OnEnable() override;
  /// Clicks the control once per press while the player could reach it.
  void Update() override;

 private:
  int shownInFrame_ = -1;
};

}  // namespace platform
