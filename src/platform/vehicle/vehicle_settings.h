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
  /// The sideways pull (m/s²) a held key asks for at most: above walking pace a key winds on
  /// only as much lock as a driver would at that speed, so it bends the line, not spins the bus.
  static inline float keySteerGrip = 5.0f;
  /// With no steering key held, a bus heading within this many degrees of its street's
  /// direction is eased parallel to it (key and button steering only; 0: no help).
  static inline float keyAlignDegrees = 20.0f;
  /// The player's steering sensitivity, kMinSensitivity .. kMaxSensitivity: scales how fast keys
  /// ramp to full lock.
  static inline float steerSensitivity = 1.0f;

  /// Tilt steering: how much of the steering a lean gives (1: full steering at the on-screen
  /// controls' fullTilt), the share of full tilt that steers nothing (so a hand's tremble keeps
  /// the bus straight), and the sideways reading (in g) the player calibrated as level.
  static inline float tiltSensitivity = 1.0f;
  static inline float tiltDeadZone = 0.0f;
  static inline float tiltLevel = 0.0f;

  /// The on-screen driving controls: their size (1: as designed), how opaque they are
  /// (1: as designed, less lets more of the road through) and, for left-handed players, the
  /// pedals at the bottom left and the steering at the bottom right.
  static inline float controlsScale = 1.0f;
  static inline float controlsOpacity = 1.0f;
  static inline bool leftHanded = false;

  static void SetMobileController(MobileController controller) { mobileController = controller; }
  /// Clamps to the range the settings offer.
  static void SetSteerSensitivity(float sensitivity);
  /// The steering a sideways reading `accelerationX` (in g) gives when `fullTilt` steers fully:
  /// measured from the calibrated level, past the dead zone, scaled by the sensitivity, -1..1.
  static float TiltSteer(float accelerationX, float fullTilt);
  /// The defaults (tests and a fresh run).
  static void Reset();
};

}  // namespace platform
