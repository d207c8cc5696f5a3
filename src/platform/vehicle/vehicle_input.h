#pragma once
// Driving input is data: each source that drives a vehicle (the player's
// devices, the autopilot, a scenario) pushes its VehicleInput into the
// vehicle, and the vehicle drives with the one source that has the say (see
// InputSource). Nothing else steers a vehicle.
#include <array>

namespace platform {

struct VehicleInput {
  float throttle = 0.0f;  ///< 0..1
  float brake = 0.0f;     ///< 0..1; held at a standstill it reverses
  float steer = 0.0f;     ///< -1 full left .. 1 full right
  bool handbrake = false;
  bool operator==(const VehicleInput&) const = default;
};

/// Who pushes a vehicle's input, weakest first. While a stronger source is engaged the
/// weaker ones are heard but ignored; once it releases, the next engaged one drives at once.
/// A scenario's `drive` overrules everything (the tester has the last word), the autopilot
/// overrules the player, and the player drives whenever nobody else does.
enum class InputSource { Player, Autopilot, Scenario, kCount };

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
