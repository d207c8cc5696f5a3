#pragma once
// How the player steers on a touch screen: one class-wide choice.

namespace platform {

class VehicleSettings {
 public:
  /// The on-screen controls the player drives with. TouchScreen and Gyro are the
  /// saved "Controls" names of TouchButtons and Tilt.
  enum class MobileController {
    SteeringWheel,
    TouchButtons,
    Tilt,
    TouchScreen = TouchButtons,
    Gyro = Tilt,
  };

  static inline MobileController mobileController = MobileController::TouchButtons;

  static void SetMobileController(MobileController controller) { mobileController = controller; }
};

}  // namespace platform
