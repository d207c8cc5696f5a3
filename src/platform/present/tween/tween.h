#pragma once
// Handles to tweens and sequences. A handle is cheap to copy and every copy
// speaks for the same tween; once the tween is killed (by its end, by id, by
// target, or because the object it moves was destroyed) every call on it is
// ignored and IsActive() reads false.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/present/tween/tween_ease.h"

namespace platform {

/// How a tween with several loops repeats: from the start again, there and
/// back, or onwards from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };
/// How rotations travel: the shortest way, or through the Euler angles given
/// (so 0 -> 360 turns a full circle).
enum class RotateMode { Fast, FastBeyond360 };

namespace tween_detail {
class TweenCore;
class SequenceCore;
}  // namespace tween_detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}

  // ---- settings; they return the handle so calls chain ----
  Tween& SetEase(Ease ease);
  /// With the Back curves' overshoot or the Elastic curves' amplitude (and period).
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  /// A curve of the game's own: 0..1 in, 0 -> 0 and 1 -> 1 expected.
  Tween& SetEase(std::function<float(float)> curve);
  /// Seconds before the tween starts moving (and captures its start value).
  Tween& SetDelay(float seconds);
  /// `loops` plays in all; -1 repeats for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// True runs on unscaled time: the tween moves while the game is paused.
  Tween& SetUpdate(bool unscaled);
  Tween& SetId(std::string id);
  Tween& SetId(int id);
  /// The object the tween works on: killed with it, and found by Tweener::Kill(target).
  Tween& SetTarget(const Object& target);
  /// The end value counts from the start value (an offset).
  Tween& SetRelative(bool relative = true);
  /// False keeps a finished tween alive so it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  /// Runs from the end value given back to the current value, jumping to the end value now.
  Tween& From();

  // ---- callbacks ----
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  /// After each loop.
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  // ---- control ----
  Tween& Pause();
  Tween& Play();
  /// Back to the start values and playing again (the delay too, unless told otherwise).
  Tween& Restart(bool includeDelay = true);
  /// Back to the start values, paused.
  Tween& Rewind();
  /// Jumps to the end (of the current loop when looping for ever) and completes.
  Tween& Complete();
  void Kill(bool complete = false);

  // ---- state ----
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds played, not counting the delay (this loop only, unless includeLoops).
  float Elapsed(bool includeLoops = true) const;
  /// One loop's seconds, or all loops' (-1 for ever), not counting the delay.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const { return core_ == other.core_; }

  tween_detail::TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<tween_detail::TweenCore>& shared() const { return core_; }

 protected:
  std::shared_ptr<tween_detail::TweenCore> core_;
};

/// A timeline of tweens, intervals and callbacks that plays as one tween.
/// Tweens put in a sequence are driven by it and no longer on their own;
/// its timeline eases linearly unless told otherwise. Build it before it first plays.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<tween_detail::SequenceCore> core);

  /// At the end of the timeline.
  Sequence& Append(const Tween& tween);
  /// At the same time as the tween added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  /// Moves everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  tween_detail::SequenceCore* sequence() const;
};

}  // namespace platform
