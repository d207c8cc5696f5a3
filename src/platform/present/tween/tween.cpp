/*
 * Plays tweens and timelines by mapping a total time, delay included, to a loop and a time within
 * it. Advance moves that total on through SafeGoto to GotoTotal, which hands loop and local time
 * to Render and then runs the callbacks. A sequence is itself such a core: its Render turns the
 * eased fraction into a timeline position, and Seek drives the children by calling their
 * GotoTotal. The Tween and Sequence handles share one core by pointer and do nothing once it is
 * killed, so killed is checked again after calls that may run user code.
 */
#include "platform/present/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/present/tween/tween_core.h"

namespace platform {

namespace tween_detail {

namespace {

// Zero counts as one play; a negative count passes through, so callers test `total > 0` to tell
// endless tweens apart.
int LoopCount(int loops) { return loops == 0 ? 1 : loops; }

}  // namespace

// The delay is waited once, not per loop: delay 1, loops of 2 s and 3 loops give 1 + 2 * 3 = 7.
double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + LoopDuration() * LoopCount(loops);
}

// The weak token lets a tween notice its target's end without keeping it alive or touching it.
bool TweenCore::TargetGone() const {
  if (!hasTarget) return false;
  auto token = targetToken.lock();
  return !token || !token->alive;
}

float TweenCore::Fraction(long long loop, double local) const {
  double d = LoopDuration();
  double p = d > 0.0 ? std::clamp(local / d, 0.0, 1.0) : 1.0;
  // Odd yoyo loops flip the progress before easing, so the way back retraces the same curve: 0.5 s
  // into a 2 s return loop gives 0.25, flipped to 0.75.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.0 - p;
  auto f = static_cast<float>(p);
  return customEase ? customEase(f) : Evaluate(ease, f, easeParameter, easePeriod);
}

// Moves to total time `t`, forwards or backwards. Calling it again with a later or earlier time is
// fine, because loop counts and completion are worked out from `t` and compared with what was
// already reported.
void TweenCore::GotoTotal(double t) {
  if (killed) return;
  if (TargetGone()) {
    // The object it moved is gone: stop without a word, and touch nothing.
    killed = true;
    playing = false;
    return;
  }
  elapsed = t;
  if (t + kTimeEpsilon < delay) {
    // Going back into the delay undoes what was played, so the loops and the completion are
    // reported again next time.
    if (started) {
      ResetTimeline();
      completedLoops = 0;
      complete = false;
    }
    return;
  }
  // Startup waits until the delay is over, so the start value is the one the target has at that
  // moment.
  if (!started) {
    started = true;
    Startup();
    if (onStart) onStart();
    if (killed) return;
  }

  const double d = LoopDuration();
  const double e = std::max(0.0, t - delay);
  const int total = LoopCount(loops);
  bool done = false;
  long long loop = 0;
  double local = 0.0;
  // Without a length there is nothing to divide by: a finite tween is done at once on its last
  // loop, an endless one stays in loop 0.
  if (d <= 0.0) {
    done = total > 0;
    loop = total > 0 ? total - 1 : 0;
  } else if (total > 0 && e + kTimeEpsilon >= d * total) {
    done = true;
    // The end belongs to the last loop, not to the start of one more: with 3 loops of 2 s, e = 6
    // would floor to loop 3, so loop 2 is drawn at its full 2 s instead.
    loop = total - 1;
    local = d;
  } else {
    loop = static_cast<long long>(std::floor(e / d));
    local = std::max(0.0, e - static_cast<double>(loop) * d);
  }

  Render(loop, local);
  if (killed) return;
  // The cap keeps an endless tween's loop number within int.
  int reached = done ? total : static_cast<int>(std::min<long long>(loop, 1 << 30));
  // Moving backwards lowers the count silently; loops played again are then reported again.
  if (reached < completedLoops) completedLoops = reached;
  // One step may cross several loops, and onStepComplete runs once for each of them.
  while (completedLoops < reached) {
    ++completedLoops;
    if (onStepComplete) onStepComplete();
    if (killed) return;
  }
  if (onUpdate) onUpdate();
  if (killed) return;
  // `complete` is set before the callback, so onComplete runs once per arrival at the end, and a
  // Restart made inside the callback is not overwritten.
  if (done && !complete) {
    complete = true;
    if (onComplete) onComplete();
  } else if (!done) {
    complete = false;
  }
}

// An exception from a getter, setter or callback ends this tween instead of reaching the caller of
// Advance. It is marked killed directly, without running onKill.
void TweenCore::SafeGoto(double t) {
  try {
    GotoTotal(t);
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween stopped after an error: ") + e.what());
    killed = true;
    playing = false;
  } catch (...) {
    Log::Error("Tween stopped after an error");
    killed = true;
    playing = false;
  }
}

void TweenCore::Advance(double dt) { SafeGoto(elapsed + dt); }

void TweenCore::Kill() {
  if (killed) return;
  // Set before onKill runs, so a Kill made from inside the callback returns at once.
  killed = true;
  playing = false;
  if (!onKill) return;
  try {
    onKill();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween kill callback failed: ") + e.what());
  }
}

void TweenCore::CompleteNow() {
  if (killed) return;
  if (loops >= 0) {
    // Finite tweens take the normal path, so the skipped loops still report onStepComplete and
    // onUpdate before onComplete.
    SafeGoto(FullDuration());
    playing = false;
    return;
  }
  // Looping for ever: finish the loop under way.
  try {
    if (!started) {
      started = true;
      Startup();
      if (onStart) onStart();
    }
    double d = LoopDuration();
    // Elapsed 5 with no delay and loops of 2 s is in loop 2; it is drawn at its full length, which
    // for an odd yoyo loop is the start value.
    auto loop =
        d > 0.0 ? static_cast<long long>(std::floor(std::max(0.0, elapsed - delay) / d)) : 0LL;
    Render(loop, d);
    complete = true;
    playing = false;
    if (onComplete) onComplete();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween stopped after an error: ") + e.what());
    killed = true;
  }
}

void QuatTween::Startup() {
  // ApplyFrom has already fixed both ends; reading the getter again would lose them.
  if (fromApplied) return;
  startValue = getter();
  // Quaternion products depend on order: the offset multiplies on the right of the start rotation,
  // here and in ApplyFrom.
  end = relative ? startValue * endValue : endValue;
}

// Swaps the direction: the current rotation becomes the end, and the target jumps to the new start
// immediately rather than at the first Render.
void QuatTween::ApplyFrom() {
  Quat current = getter();
  startValue = relative ? current * endValue : endValue;
  end = current;
  fromApplied = true;
  setter(startValue);
}

void QuatTween::Render(long long loop, double local) {
  setter(SlerpUnclamped(startValue, end, Fraction(loop, local)));
}

double SequenceCore::ChildSpan(const TweenCore& child) {
  return child.delay + child.LoopDuration() * LoopCount(child.loops);
}

// Children are measured afresh on each call, so a delay or loop count changed on a child after it
// joined still lengthens the timeline.
double SequenceCore::LoopDuration() const {
  double length = span;
  for (const Item& item : items) {
    length = std::max(length, item.at + (item.tween ? ChildSpan(*item.tween) : 0.0));
  }
  return length;
}

// Places a child at `at` and marks it nested, which makes the handle's control calls ignore it.
// For example, appending 2 s to an empty timeline sets lastInsertAt 0 and span 2; joining 3 s then
// starts at 0 and stretches span to 3.
void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween) {
  tween->nested = true;
  tween->playing = true;
  // A tween inside a timeline has to end for the timeline to go on.
  if (tween->loops < 0) tween->loops = 1;
  items.push_back({at, tween, {}});
  lastInsertAt = at;
  span = std::max(span, at + ChildSpan(*tween));
}

void SequenceCore::Startup() {
  // -1 means nothing has been played, so a callback placed at exactly 0 still lies ahead of the
  // last position.
  lastPosition_ = -1.0;
  lastLoop_ = -1;
}

// The sequence's own ease and yoyo act on the whole timeline position: a fraction of 0.75 over a
// length of 4 seeks to 3. The children then apply their own eases to their local time.
void SequenceCore::Render(long long loop, double local) {
  const double length = LoopDuration();
  const double position = length > 0.0 ? Fraction(loop, local) * length : 0.0;
  if (lastLoop_ < 0) {
    lastLoop_ = loop;
    lastPosition_ = -1.0;
  } else if (loop > lastLoop_) {
    // Finish the loop that was under way, then start the next one.
    bool wasBackward = loopType == LoopType::Yoyo && lastLoop_ % 2 == 1;
    // A loop running backwards finishes at 0, one running forwards at the full length.
    Seek(wasBackward ? 0.0 : length, true);
    if (killed) return;
    if (loopType != LoopType::Yoyo) {
      // Outside yoyo the next loop starts from the beginning again. The jump back rewinds the
      // children without callbacks, and -1 lets callbacks at 0 run in the new loop.
      Seek(0.0, false);
      lastPosition_ = -1.0;
    }
    lastLoop_ = loop;
  }
  Seek(position, true);
}

void SequenceCore::ResetTimeline() {
  if (!started || lastPosition_ < 0.0) return;
  // Rewinding is not playing backwards, so the timeline's callbacks stay quiet.
  Seek(0.0, false);
  lastPosition_ = -1.0;
  lastLoop_ = -1;
}

// Plays everything between the last position and the new one. Forward moves include the new
// position but not the old, backward moves likewise, so a callback at 1 runs on 0.5 -> 1 and not
// again on 1 -> 1.5.
void SequenceCore::Seek(double position, bool callbacks) {
  const double from = lastPosition_;
  if (position >= from) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      if (!item.tween) {
        if (callbacks && item.at > from && item.at <= position && item.callback) item.callback();
      } else {
        TweenCore& child = *item.tween;
        double local = position - item.at;
        // A child whose turn has not come stays unstarted, so it captures its start value only
        // after earlier children have moved the target.
        if (child.killed || (local < 0.0 && !child.started)) continue;
        double target = std::clamp(local, 0.0, ChildSpan(child));
        // A child already at its target time is left alone, which avoids repeating its onUpdate on
        // each later frame.
        if (child.started && target == child.elapsed) continue;
        // GotoTotal rather than SafeGoto: an error in a child travels up and stops the whole
        // sequence.
        child.GotoTotal(target);
      }
      if (killed) return;
    }
  } else {
    // Reverse order undoes later children first, so when two move the same property the earlier
    // one has the last word.
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& item = items[i];
      if (!item.tween) {
        if (callbacks && item.at >= position && item.at < from && item.callback) item.callback();
      } else {
        TweenCore& child = *item.tween;
        if (child.killed || !child.started) continue;
        double target = std::clamp(position - item.at, 0.0, ChildSpan(child));
        if (target == child.elapsed) continue;
        child.GotoTotal(target);
      }
      if (killed) return;
    }
  }
  lastPosition_ = position;
}

}  // namespace tween_detail

using tween_detail::TweenCore;

namespace {

bool Usable(const std::shared_ptr<TweenCore>& core) { return core && !core->killed; }
// Control calls go to tweens that run on their own, not to parts of a sequence.
bool Controllable(const std::shared_ptr<TweenCore>& core) { return Usable(core) && !core->nested; }

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (Usable(core_)) {
    core_->ease = ease;
    // Fraction prefers a custom curve, so an old one has to go for the named ease to take effect.
    core_->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Usable(core_)) {
    core_->ease = ease;
    core_->customEase = nullptr;
    core_->easeParameter = overshootOrAmplitude;
    core_->easePeriod = period;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (Usable(core_)) core_->customEase = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Usable(core_)) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Usable(core_)) {
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (Usable(core_)) core_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (Usable(core_)) core_->stringId = std::move(id);
  return *this;
}

Tween& Tween::SetId(int id) {
  if (Usable(core_)) core_->intId = id;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (Usable(core_)) {
    core_->hasTarget = true;
    core_->target = &target;
    core_->targetToken = target.lifeToken();
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Startup has already used the flag once the tween has started.
  if (Usable(core_) && !core_->started) core_->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (Usable(core_)) core_->autoKill = autoKill;
  return *this;
}

Tween& Tween::From() {
  if (!Usable(core_) || core_->started || core_->TargetGone()) return *this;
  try {
    // The end value is applied now, so SetRelative must come before From to count.
    core_->ApplyFrom();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween stopped after an error: ") + e.what());
    core_->killed = true;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (Usable(core_)) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Usable(core_)) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (Usable(core_)) core_->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Usable(core_)) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (Usable(core_)) core_->onKill = std::move(fn);
  return *this;
}

Tween& Tween::Pause() {
  if (Controllable(core_)) core_->playing = false;
  return *this;
}

Tween& Tween::Play() {
  // A finished tween stays at its end; Restart is what plays it again.
  if (Controllable(core_) && !core_->complete) core_->playing = true;
  return *this;
}

// Undoes the timeline, then sets the clock back. Without the delay the clock starts at `delay`
// itself, so the next step moves at once.
Tween& Tween::Restart(bool includeDelay) {
  if (!Controllable(core_)) return *this;
  try {
    core_->ResetTimeline();
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween stopped after an error: ") + e.what());
    core_->killed = true;
    return *this;
  }
  core_->elapsed = includeDelay ? 0.0 : core_->delay;
  core_->completedLoops = 0;
  core_->complete = false;
  core_->playing = true;
  return *this;
}

Tween& Tween::Rewind() {
  if (!Controllable(core_)) return *this;
  Restart();
  if (Usable(core_)) core_->playing = false;
  return *this;
}

Tween& Tween::Complete() {
  if (!Controllable(core_)) return *this;
  core_->CompleteNow();
  // Callbacks run by CompleteNow may have killed the tween or restarted it, so both states are
  // read again.
  if (Usable(core_) && core_->complete && core_->autoKill) core_->Kill();
  return *this;
}

void Tween::Kill(bool complete) {
  if (!Usable(core_)) return;
  if (complete) Complete();
  // Harmless if Complete already killed it: the core ignores a second Kill, so onKill runs once.
  if (core_) core_->Kill();
}

bool Tween::IsActive() const { return Usable(core_); }
bool Tween::IsPlaying() const { return Usable(core_) && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0.0f;
  double e = std::max(0.0, core_->elapsed - core_->delay);
  double d = core_->LoopDuration();
  // 5 s into loops of 2 s reads 1. A completed tween reads the full 2, where the remainder of 4 /
  // 2 would read 0.
  if (!includeLoops && d > 0.0) e = core_->complete ? d : std::fmod(e, d);
  return static_cast<float>(e);
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0.0f;
  double d = core_->LoopDuration();
  if (!includeLoops) return static_cast<float>(d);
  if (core_->loops < 0) return -1.0f;
  return static_cast<float>(d * std::max(core_->loops, 1));
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

Sequence::Sequence(std::shared_ptr<tween_detail::SequenceCore> core) : Tween(std::move(core)) {}

tween_detail::SequenceCore* Sequence::sequence() const {
  if (!Usable(core_)) return nullptr;
  // The cast holds because a Sequence takes its core only as a SequenceCore.
  auto* s = static_cast<tween_detail::SequenceCore*>(core_.get());
  if (s->started) {
    Log::Warning("A sequence cannot change once it has started");
    return nullptr;
  }
  return s;
}

namespace {

// A tween can join one timeline once, and never a timeline it holds.
bool Joinable(const Tween& self, const Tween& tween) {
  const auto& core = tween.shared();
  if (!core || core->killed || core->nested || core->started) return false;
  return core != self.shared();
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  auto* s = sequence();
  if (s && Joinable(*this, tween)) s->Add(s->span, tween.shared());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  auto* s = sequence();
  if (s && Joinable(*this, tween)) s->Add(s->lastInsertAt, tween.shared());
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  auto* s = sequence();
  if (s && Joinable(*this, tween)) s->Add(std::max(0.0f, at), tween.shared());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Only the end moves; a Join after the interval still lines up with the tween added last.
  if (auto* s = sequence()) s->span += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto* s = sequence();
  if (!s) return *this;
  double shift = std::max(0.0f, seconds);
  // Items, end and join point shift together; after prepending 1 s, an item at 2 plays at 3 and a
  // later Join still matches its partner.
  for (auto& item : s->items) item.at += shift;
  s->span += shift;
  s->lastInsertAt += shift;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // Takes no time: a tween appended next starts at the same moment, and Join still refers to the
  // last tween.
  if (auto* s = sequence()) s->items.push_back({s->span, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  auto* s = sequence();
  if (!s) return *this;
  double when = std::max(0.0f, at);
  s->items.push_back({when, nullptr, std::move(fn)});
  // A callback past the end stretches the timeline, so the next Append goes after it.
  s->span = std::max(s->span, when);
  return *this;
}

}  // namespace platform
