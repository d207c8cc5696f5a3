#pragma once
// The inside of the tween library: the state of one tween, value tweens of
// each kind, and sequences. Game code uses tween.h and tweener.h instead.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/present/color.h"
#include "platform/present/tween/tween.h"

namespace platform::tween_detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::optional<float> easeParameter;
  float easePeriod = 0.0f;
  std::function<float(float)> customEase;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  std::string stringId;
  std::optional<int> intId;
  bool hasTarget = false;
  std::weak_ptr<LifeToken> targetToken;
  const Object* target = nullptr;  // compared only; followed only while targetToken lives
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool nested = false;   // driven by a sequence
  double elapsed = 0.0;  // seconds since the tween began, delay included
  int completedLoops = 0;
  int createdFrame = 0;

  /// One loop's seconds.
  virtual double LoopDuration() const { return duration; }
  /// Delay plus every loop; infinite when looping for ever.
  double FullDuration() const;
  bool TargetGone() const;
  /// The eased fraction of the way at `local` seconds into loop `loop`.
  float Fraction(long long loop, double local) const;

  /// Moves the tween on by `dt` seconds (the tween system, once a frame).
  void Advance(double dt);
  /// Puts the tween at `t` seconds since it began (delay included) and fires
  /// the callbacks that this passes.
  void GotoTotal(double t);
  /// GotoTotal for a tween of its own: an error in a setter or callback is
  /// logged and kills the tween instead of escaping the frame.
  void SafeGoto(double t);
  /// Back to the start values without callbacks (restart, rewind, waiting out a delay again).
  virtual void ResetTimeline() {
    if (started) Render(0, 0.0);
  }
  void Kill();
  /// Jumps to the end (of this loop when looping for ever).
  void CompleteNow();

  virtual void Startup() {}
  virtual void Render(long long loop, double local) = 0;
  /// For value tweens: swap to run from the end value back to the current value.
  virtual void ApplyFrom() {}
};

// Start plus `x` times the change, for each kind of value.
inline float Mix(float start, float change, double x) {
  return start + change * static_cast<float>(x);
}
inline int Mix(int start, int change, double x) {
  return static_cast<int>(std::lround(start + change * x));
}
inline Vec2 Mix(const Vec2& start, const Vec2& change, double x) {
  return start + change * static_cast<float>(x);
}
inline Vec3 Mix(const Vec3& start, const Vec3& change, double x) {
  return start + change * static_cast<float>(x);
}
inline Color Mix(const Color& start, const Color& change, double x) {
  return start + change * static_cast<float>(x);
}

template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};
  T startValue{};
  T change{};
  bool fromApplied = false;

  void Startup() override {
    if (fromApplied) return;
    T current = getter();
    startValue = current;
    T end = relative ? current + endValue : endValue;
    change = end - current;
  }
  void ApplyFrom() override {
    T current = getter();
    T from = relative ? current + endValue : endValue;
    startValue = from;
    change = current - from;
    fromApplied = true;
    setter(from);
  }
  void Render(long long loop, double local) override {
    double cycles = loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    setter(Mix(startValue, change, cycles + Fraction(loop, local)));
  }
};

/// Rotations the shortest way (Incremental loops repeat like Restart).
class QuatTween : public TweenCore {
 public:
  std::function<Quat()> getter;
  std::function<void(Quat)> setter;
  Quat endValue{1.0f, 0.0f, 0.0f, 0.0f};
  Quat startValue{1.0f, 0.0f, 0.0f, 0.0f};
  Quat end{1.0f, 0.0f, 0.0f, 0.0f};
  bool fromApplied = false;

  void Startup() override;
  void ApplyFrom() override;
  void Render(long long loop, double local) override;
};

class SequenceCore : public TweenCore {
 public:
  struct Item {
    double at = 0.0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastInsertAt = 0.0;
  double span = 0.0;  // where the next Append goes

  SequenceCore() { ease = Ease::Linear; }
  double LoopDuration() const override;
  void Add(double at, const std::shared_ptr<TweenCore>& tween);
  void Startup() override;
  void Render(long long loop, double local) override;
  void ResetTimeline() override;

 private:
  void Seek(double position, bool callbacks);
  static double ChildSpan(const TweenCore& child);
  double lastPosition_ = -1.0;  // -1: nothing of this loop played yet
  long long lastLoop_ = -1;
};

}  // namespace platform::tween_detail
