#pragma once
// Frame time. Game time (time, deltaTime) runs at timeScale; unscaled time
// always follows the frame clock.

namespace platform {

class Time {
 public:
  static inline float deltaTime = 0.0f;  ///< scaled; fixedDeltaTime inside FixedUpdate
  static inline float unscaledDeltaTime = 0.0f;
  static inline float timeScale = 1.0f;                ///< 0 freezes game time, 0.25 slows it
  static inline float fixedDeltaTime = 0.02f;          ///< the physics step
  static inline float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame is clamped to this
  static inline double time = 0.0;                     ///< game seconds since start
  static inline double unscaledTime = 0.0;
  static inline double fixedTime = 0.0;
  static inline double realtimeSinceStartup = 0.0;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
    inFixedTimeStep = false;
  }
};

/// Waits compare against accumulated frame times; this slack keeps sixty
/// frames of 1/60 s from falling short of one second.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace platform
