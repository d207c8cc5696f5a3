#pragma once
// The on-screen driving buttons: a model that the window's touch controls
// (or a test) set, read as driving input according to VehicleSettings.
#include "platform/core/component.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class OnScreenControls : public Behaviour {
 public:
  /// Turn of the on-screen steering wheel in degrees, + clockwise.
  float wheelAngle = 0.0f;
  /// The wheel angle that steers fully.
  float maxWheelAngle = 180.0f;
  bool gasPressed = false;
  bool brakePressed = false;
  bool leftPressed = false;
  bool rightPressed = false;
  bool handbrakePressed = false;
  /// Sideways tilt (Input::acceleration.x, in g) that steers fully.
  float fullTilt = 0.5f;

  /// The input these controls give under the current VehicleSettings choice;
  /// nothing while the component is disabled.
  VehicleInput Read() const;
  /// Lets go of every button and the wheel.
  void ReleaseAll();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
