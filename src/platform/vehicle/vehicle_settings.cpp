#include "platform/vehicle/vehicle_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

void VehicleSettings::SetSteerSensitivity(float sensitivity) {
  steerSensitivity =
      std::isfinite(sensitivity) ? std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity) : 1.0f;
}

float VehicleSettings::TiltSteer(float accelerationX, float fullTilt) {
  if (!(fullTilt > 0.0f)) return 0.0f;
  float lean = (accelerationX - tiltLevel) / fullTilt;
  if (!std::isfinite(lean)) return 0.0f;
  float dead = std::clamp(tiltDeadZone, 0.0f, 0.9f);
  float past = std::abs(lean) - dead;
  if (past <= 0.0f) return 0.0f;
  // The steering starts from nothing at the dead zone's edge, so no lean jumps the wheel; a low
  // sensitivity asks for a deeper lean to reach full lock, a high one for less.
  float steer = past / (1.0f - dead) * std::max(0.0f, tiltSensitivity);
  return std::copysign(std::min(1.0f, steer), lean);
}

void VehicleSettings::Reset() {
  mobileController = MobileController::TouchButtons;
  steerRampSeconds = 1.0f;
  steerReturnSeconds = 0.5f;
  steerSensitivity = 1.0f;
  keySteerGrip = 5.0f;
  keyAlignDegrees = 20.0f;
  tiltSensitivity = 1.0f;
  tiltDeadZone = 0.0f;
  tiltLevel = 0.0f;
  controlsScale = 1.0f;
  controlsOpacity = 1.0f;
  leftHanded = false;
}

}  // namespace platform
