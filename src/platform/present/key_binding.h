#pragma once
// A keyboard shortcut for a HUD control: when one of its keys goes down, the
// Button (or any other control) on the same object is pressed as if clicked,
// so the scene decides which key works which button (L the head lights, H the
// horn, Escape the pause button). Works the same headless, from scenario keys.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"

namespace platform {

class KeyBinding : public Behaviour {
 public:
  std::vector<KeyCode> keys;

  KeyBinding() = default;
  explicit KeyBinding(std::vector<KeyCode> bound) : keys(std::move(bound)) {}

  /// True when one of the keys went down this frame.
  bool Pressed() const;
  /// Clicks the control once per press while it is interactable.
  void Update() override;
};

}  // namespace platform
