#pragma once
// Driving input is data: one VehicleInput a step, filled by exactly one source
// (a scenario or the autopilot when they override it, otherwise the player's
// devices). Nothing else steers a vehicle.
#include <array>

namespace platform {

struct VehicleInput {
  float throttle = 0.0f;  ///< 0..1
  float brake = 0.0f;     ///< 0..1; held at a standstill it reverses
  float steer = 0.0f;     ///< -1 full left .. 1 full right
  bool handbrake = false;
  bool operator==(const VehicleInput&) const = default;
};

/// The state of a gamepad as the windowed back end reports it.
struct GamepadState {
  enum Button { South, East, West, North, LeftShoulder, RightShoulder, Start, Back, kButtonCount };
  bool connected = false;
  float leftStickX = 0.0f;    ///< -1 left .. 1 right
  float leftStickY = 0.0f;    ///< -1 down .. 1 up
  float leftTrigger = 0.0f;   ///< 0..1
  float rightTrigger = 0.0f;  ///< 0..1
  std::array<bool, kButtonCount> buttons{};
};

/// The gamepad model the back end fills each frame.
class Gamepad {
 public:
  static inline GamepadState state;
  static void Reset() { state = {}; }
};

}  // namespace platform
