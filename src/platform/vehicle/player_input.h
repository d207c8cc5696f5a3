#pragma once
// The player's driving input from every device at once.
#include "platform/vehicle/vehicle_input.h"

namespace platform {

/// Keyboard (W/S or Up/Down for throttle and brake, A/D to steer, Space for the
/// handbrake; Left and Right stay free for the indicators), the gamepad and the
/// registry's on-screen controls, merged: the strongest pedal and steering win.
VehicleInput ReadPlayerInput();
VehicleInput ReadKeyboardInput();
VehicleInput ReadGamepadInput(const GamepadState& pad);
/// Takes the stronger of each part of two inputs.
VehicleInput Merge(const VehicleInput& a, const VehicleInput& b);

}  // namespace platform
