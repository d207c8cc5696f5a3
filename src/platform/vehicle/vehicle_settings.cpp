#include "platform/vehicle/vehicle_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

void VehicleSettings::SetSteerSensitivity(float sensitivity) {
  steerSensitivity =
      std::isfinite(sensitivity) ? std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity) : 1.0f;
}

void VehicleSettings::Reset() {
  mobileController = MobileController::TouchButtons;
  steerRampSeconds = 1.0f;
  steerReturnSeconds = 0.5f;
  steerSensitivity = 1.0f;
  keySteerGrip = 5.0f;
  keyAlignDegrees = 20.0f;
}

}  // namespace platform
