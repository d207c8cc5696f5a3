#pragma once
// The player's hands on a vehicle: the keyboard (keys from the KeyBindingTable),
// the gamepad, and the scene's on-screen controls (steering wheel, touch
// buttons or tilt), merged so the strongest pedal and the widest steering win,
// pushed into the vehicle as InputSource::Player every physics step.
//
// Steering that forgives: keys and touch buttons are on or off, so their
// steering ramps towards full lock over VehicleSettings::steerRampSeconds
// (faster with a higher steerSensitivity) and eases back to straight ahead
// over steerReturnSeconds when let go. The stick, the on-screen wheel and tilt
// are proportional and pass straight through. The vehicle itself narrows the
// lock with speed.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class VehicleController;

/// Keyboard throttle, brake, steering and handbrake, as the bindings say; steering -1, 0 or 1.
VehicleInput ReadKeyboardInput();
VehicleInput ReadGamepadInput(const GamepadState& pad);
/// Every device at once, with no ramp: the strongest of each part.
VehicleInput ReadPlayerInput();
/// Takes the stronger of each part of two inputs.
VehicleInput Merge(const VehicleInput& a, const VehicleInput& b);
/// One step of key steering: `current` moves towards `held` (-1, 0 or 1) as the settings say.
float RampSteer(float current, float held, float dt);

class PlayerInput : public Behaviour {
 public:
  /// The steering this component pushed last, after the ramp.
  [[nodiscard]] float steer() const { return steer_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  Ref<VehicleController> vehicle_;
  float ramped_ = 0.0f;
  float steer_ = 0.0f;
};

}  // namespace platform
