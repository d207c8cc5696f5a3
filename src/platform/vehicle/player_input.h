#pragma once
// The player's hands on a vehicle: the keyboard (keys from the KeyBindingTable),
// the gamepad, and the scene's on-screen controls (steering wheel, touch
// buttons or tilt), merged so the strongest pedal and the widest steering win,
// pushed into the vehicle as InputSource::Player every physics step.
//
// Steering that forgives: keys and touch buttons are on or off, so their
// steering ramps towards full lock over VehicleSettings::steerRampSeconds
// (faster with a higher steerSensitivity) and eases back to straight ahead
// over steerReturnSeconds when let go; at speed they wind on only as much lock
// as keeps the turn's pull under keySteerGrip. The stick, the on-screen wheel
// and tilt are proportional and pass straight through. The vehicle itself
// narrows the lock with speed for every source. Once a steering key is let go
// and the bus runs nearly along its street (within keyAlignDegrees), a light
// hand turns it parallel to the street, so a turn let go a little early or
// late still ends in the lane.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class RoadGraph;
class VehicleController;

/// Keyboard throttle, brake, steering and handbrake, as the bindings say; steering -1, 0 or 1.
VehicleInput ReadKeyboardInput();
VehicleInput ReadGamepadInput(const GamepadState& pad);
/// Every device at once, with no ramp: the strongest of each part.
VehicleInput ReadPlayerInput();
/// Takes the stronger of each part of two inputs.
VehicleInput Merge(const VehicleInput& a, const VehicleInput& b);
/// One step of key steering: `current` winds on towards `target` at the ramp's pace and comes
/// back towards the centre at the return pace, as VehicleSettings says.
float RampSteer(float current, float target, float dt);
/// How much of its lock a held key asks of `vehicle` at `kmh` (1 up to a brisk walking pace,
/// less as the speed would make the turn pull harder than VehicleSettings::keySteerGrip).
float KeyLockFraction(const VehicleController& vehicle, float kmh);
/// The straightening help: the steering that turns `vehicle` parallel to the street it runs
/// along when it is within VehicleSettings::keyAlignDegrees of it; 0 otherwise.
float AlignSteer(const VehicleController& vehicle, const RoadGraph& roads);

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
  bool keySteering_ = true;
};

}  // namespace platform
