/*
 * Turns the state of the touch controls into one VehicleInput, taking the steering from the source
 * that VehicleSettings::mobileController names. Enabling registers this instance as the driving
 * buttons, and disabling lets go of everything.
 */
#include "platform/vehicle/on_screen_controls.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"

namespace platform {

VehicleInput OnScreenControls::Read() const {
  VehicleInput in;
  if (!isActiveAndEnabled()) return in;
  in.throttle = gasPressed ? 1.0f : 0.0f;
  in.brake = brakePressed ? 1.0f : 0.0f;
  in.handbrake = handbrakePressed;
  switch (VehicleSettings::mobileController) {
    case VehicleSettings::MobileController::SteeringWheel:
      // A wheel at 90 of 180 degrees steers 0.5; a maxWheelAngle of 0 gives no steering instead of
      // dividing by zero.
      in.steer = maxWheelAngle > 0.0f ? std::clamp(wheelAngle / maxWheelAngle, -1.0f, 1.0f) : 0.0f;
      break;
    case VehicleSettings::MobileController::TouchButtons:
      // Both arrows held together cancel out to 0.
      in.steer = (rightPressed ? 1.0f : 0.0f) - (leftPressed ? 1.0f : 0.0f);
      break;
    case VehicleSettings::MobileController::Tilt:
      in.steer = VehicleSettings::TiltSteer(Input::acceleration.x, fullTilt);
      break;
  }
  return in;
}

void OnScreenControls::ReleaseAll() {
  wheelAngle = 0.0f;
  gasPressed = brakePressed = leftPressed = rightPressed = handbrakePressed = false;
}

void OnScreenControls::OnEnable() { VehicleRegistry::drivingButtons = this; }

void OnScreenControls::OnDisable() {
  // Hidden controls must not leave the gas held down.
  ReleaseAll();
}

}  // namespace platform
