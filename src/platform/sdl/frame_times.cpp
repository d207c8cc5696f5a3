/*
 * Splits a frame's time into physics, other game logic and drawing, and writes averages as overlay
 * text. Two engine systems bracket the fixed step and add its duration to a static total, which
 * EndStep takes out of the whole step's time. BeginStep, EndStep, BeginRender and EndRender run in
 * that order, since EndRender sums what EndStep left.
 */
#include "platform/sdl/frame_times.h"

#include <climits>
#include <cstdio>

#include "platform/core/engine.h"

namespace platform::sdl {
namespace {

double& PhysicsSeconds() {
  static double seconds = 0.0;
  return seconds;
}
FrameTimes::Clock::time_point& FixedStepStart() {
  static FrameTimes::Clock::time_point start;
  return start;
}

/// First in every fixed step: notes the time the physics starts.
class PhysicsStopwatchStart : public EngineSystem {
 public:
  void FixedStep(float /*dt*/) override { FixedStepStart() = FrameTimes::Clock::now(); }
  int order() const override { return INT_MIN; }
};

/// Last in every fixed step: adds what the physics and its contacts took.
class PhysicsStopwatchStop : public EngineSystem {
 public:
  void FixedStep(float /*dt*/) override {
    // Adds rather than assigns, because one frame may run several fixed steps.
    PhysicsSeconds() +=
        std::chrono::duration<double>(FrameTimes::Clock::now() - FixedStepStart()).count();
  }
  int order() const override { return INT_MAX; }
};

double Ms(FrameTimes::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

double FrameTimes::TakePhysicsSeconds() {
  double s = PhysicsSeconds();
  PhysicsSeconds() = 0.0;
  return s;
}

void FrameTimes::BeginStep() {
  // Made again after an engine reset drops them.
  Engine::Get().GetSystem<PhysicsStopwatchStart>();
  Engine::Get().GetSystem<PhysicsStopwatchStop>();
  // Throws away time left from steps run before this frame, so EndStep counts its own only.
  TakePhysicsSeconds();
  stepStart_ = Clock::now();
}

void FrameTimes::EndStep() {
  double step = Ms(Clock::now() - stepStart_);
  physics_ = TakePhysicsSeconds() * 1000.0;
  // Never negative, even if the physics total comes out above the step's time.
  logic_ = step > physics_ ? step - physics_ : 0.0;
}

void FrameTimes::EndRender() {
  Clock::time_point now = Clock::now();
  render_ = Ms(now - renderStart_);
  sumPhysics_ += physics_;
  sumLogic_ += logic_;
  sumRender_ += render_;
  ++frames_;
  double span = Ms(now - spanStart_);
  // Until half a second has passed only the sums grow, and the old text stays.
  if (span < 500.0) return;
  double n = frames_;
  char line[160];
  // 30 frames in 500 ms give 30 * 1000 / 500 = 60 FPS and 500 / 30 = 16.7 ms a frame.
  std::snprintf(line, sizeof line,
                "FPS: %d\nframe %.1f ms\nphysics %.2f ms\nlogic %.2f ms\nrender %.1f ms",
                static_cast<int>(n * 1000.0 / span), span / n, sumPhysics_ / n, sumLogic_ / n,
                sumRender_ / n);
  text_ = line;
  spanStart_ = now;
  sumPhysics_ = sumLogic_ = sumRender_ = 0.0;
  frames_ = 0;
}

}  // namespace platform::sdl
