#pragma once
// How the player steers: the on-screen control of a touch screen, and how keys
// and touch buttons ramp the steering (see PlayerInput). Class-wide; the game's
// settings store them.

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

  /// Seconds a held steering key (or touch arrow) takes from straight ahead to full lock.
  static inline float steerRampSeconds = 1.0f;
  /// Seconds the steering takes to come back from full lock once let go.
  static inline float steerReturnSeconds = 0.5f;
  static constexpr float kMinSensitivity = 0.5f;
  static constexpr float kMaxSensitivity = 2.0f;
  /// The player's steering sensitivity, kMinSensitivity .. kMaxSensitivity: scales how fast keys
  /// ramp to full lock.
  static inline float steerSensitivity = 1.0f;

  static void SetMobileController(MobileController controller) { mobileController = controller; }
  /// Clamps to the range the settings offer.
  static void SetSteerSensitivity(float sensitivity);
  /// The defaults (tests and a fresh run).
  static void Reset();
};

}  // namespace platform
