#include "platform/vehicle/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/present/key_binding_table.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"

namespace platform {
namespace {
constexpr float kStickDeadZone = 0.15f;

float DeadZone(float v) {
  float a = std::abs(v);
  if (a < kStickDeadZone) return 0.0f;
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

float Pressed(const char* action) { return KeyBindingTable::Held(action) ? 1.0f : 0.0f; }

/// The on-screen controls that are shown, or null.
OnScreenControls* Screen() {
  OnScreenControls* screen = VehicleRegistry::drivingButtons.get();
  return screen && screen->isActiveAndEnabled() ? screen : nullptr;
}

float Widest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

/// The steering buttons held (keys, and the touch arrows when they are the chosen control).
float HeldSteer() {
  float held = Pressed(actions::kSteerRight) - Pressed(actions::kSteerLeft);
  OnScreenControls* screen = Screen();
  if (screen &&
      VehicleSettings::mobileController == VehicleSettings::MobileController::TouchButtons) {
    held += (screen->rightPressed ? 1.0f : 0.0f) - (screen->leftPressed ? 1.0f : 0.0f);
  }
  return std::clamp(held, -1.0f, 1.0f);
}
}  // namespace

VehicleInput ReadKeyboardInput() {
  VehicleInput in;
  in.throttle = Pressed(actions::kThrottle);
  in.brake = Pressed(actions::kBrake);
  in.steer = Pressed(actions::kSteerRight) - Pressed(actions::kSteerLeft);
  in.handbrake = KeyBindingTable::Held(actions::kHandbrake);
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
  in.steer = Widest(a.steer, b.steer);
  in.handbrake = a.handbrake || b.handbrake;
  return in;
}

VehicleInput ReadPlayerInput() {
  VehicleInput in = Merge(ReadKeyboardInput(), ReadGamepadInput(Gamepad::state));
  if (OnScreenControls* screen = VehicleRegistry::drivingButtons.get())
    in = Merge(in, screen->Read());
  return in;
}

float RampSteer(float current, float held, float dt) {
  float sensitivity = std::max(0.05f, VehicleSettings::steerSensitivity);
  float ramp = std::max(0.01f, VehicleSettings::steerRampSeconds);
  float back = std::max(0.01f, VehicleSettings::steerReturnSeconds);
  // Towards the held side at the ramp's pace; back to the centre (and through it, when the
  // other side is held) at the quicker pace of a driver letting the wheel slip back.
  bool returning = held == 0.0f || current * held < 0.0f;
  float rate = returning ? 1.0f / back : sensitivity / ramp;
  return MoveTowards(current, held, rate * dt);
}

void PlayerInput::Awake() { vehicle_ = GetComponent<VehicleController>(); }

void PlayerInput::FixedUpdate() {
  VehicleController* vehicle = vehicle_.get();
  if (!vehicle) return;
  if (!vehicle->isPlayerVehicle || VehicleRegistry::activePlayerVehicle.get() != vehicle) {
    vehicle->ReleaseInput(InputSource::Player);
    ramped_ = steer_ = 0.0f;
    return;
  }
  ramped_ = RampSteer(ramped_, HeldSteer(), Time::fixedDeltaTime);
  VehicleInput pad = ReadGamepadInput(Gamepad::state);
  VehicleInput in = Merge(ReadKeyboardInput(), pad);
  // The proportional devices (the stick, the on-screen wheel, tilt) pass straight through.
  float proportional = pad.steer;
  if (OnScreenControls* screen = Screen()) {
    VehicleInput touch = screen->Read();
    in = Merge(in, touch);
    if (VehicleSettings::mobileController != VehicleSettings::MobileController::TouchButtons)
      proportional = Widest(proportional, touch.steer);
  }
  in.steer = Widest(proportional, ramped_);
  steer_ = in.steer;
  vehicle->PushInput(InputSource::Player, in);
}

void PlayerInput::OnDisable() {
  if (VehicleController* vehicle = vehicle_.get()) vehicle->ReleaseInput(InputSource::Player);
  ramped_ = steer_ = 0.0f;
}

}  // namespace platform
