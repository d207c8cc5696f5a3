#include "platform/vehicle/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_registry.h"

namespace platform {
namespace {
constexpr float kStickDeadZone = 0.15f;

float DeadZone(float v) {
  float a = std::abs(v);
  if (a < kStickDeadZone) return 0.0f;
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}
}  // namespace

VehicleInput ReadKeyboardInput() {
  VehicleInput in;
  in.throttle = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f;
  in.brake = Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f;
  in.steer = (Input::GetKey(KeyCode::D) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::A) ? 1.0f : 0.0f);
  in.handbrake = Input::GetKey(KeyCode::Space);
  return in;
}

VehicleInput ReadGamepadInput(const GamepadState& pad) {
  VehicleInput in;
  if (!pad.connected) return in;
  in.throttle = std::clamp(pad.rightTrigger, 0.0f, 1.0f);
  in.brake = std::clamp(pad.leftTrigger, 0.0f, 1.0f);
  in.steer = std::clamp(DeadZone(pad.leftStickX), -1.0f, 1.0f);
  in.handbrake = pad.buttons[GamepadState::South];
  return in;
}

VehicleInput Merge(const VehicleInput& a, const VehicleInput& b) {
  VehicleInput in;
  in.throttle = std::max(a.throttle, b.throttle);
  in.brake = std::max(a.brake, b.brake);
  in.steer = std::abs(b.steer) > std::abs(a.steer) ? b.steer : a.steer;
  in.handbrake = a.handbrake || b.handbrake;
  return in;
}

VehicleInput ReadPlayerInput() {
  VehicleInput in = Merge(ReadKeyboardInput(), ReadGamepadInput(Gamepad::state));
  if (OnScreenControls* screen = VehicleRegistry::drivingButtons.get())
    in = Merge(in, screen->Read());
  return in;
}

}  // namespace platform
