#pragma once
// Where a windowed frame's time goes, for the frame-time overlay: the physics
// steps, the rest of the game's step (behaviours, routines, tweens, sound:
// "logic") and drawing the picture. Physics is timed from inside the engine's
// fixed step by two systems that run first and last in it; they only read the
// clock, so the game steps exactly as without them.
#include <chrono>
#include <string>

namespace platform::sdl {

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;

  /// Around the engine's step of one frame.
  void BeginStep();
  void EndStep();
  /// Around drawing the frame.
  void BeginRender() { renderStart_ = Clock::now(); }
  void EndRender();

  /// Milliseconds of the last frame.
  double physicsMs() const { return physics_; }
  double logicMs() const { return logic_; }
  double renderMs() const { return render_; }
  /// The overlay's lines, averaged over the last half second (empty before the first).
  const std::string& text() const { return text_; }

  /// Seconds the physics steps took since the last call (the engine's systems add to it).
  static double TakePhysicsSeconds();

 private:
  Clock::time_point stepStart_;
  Clock::time_point renderStart_;
  Clock::time_point spanStart_ = Clock::now();
  double physics_ = 0.0;
  double logic_ = 0.0;
  double render_ = 0.0;
  double sumPhysics_ = 0.0;
  double sumLogic_ = 0.0;
  double sumRender_ = 0.0;
  int frames_ = 0;
  std::string text_;
};

}  // namespace platform::sdl
