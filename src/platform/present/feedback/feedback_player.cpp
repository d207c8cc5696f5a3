/*
 * Builds flash, shake and sound effects and runs them on one clock that PlayFeedbacks starts. Each
 * PresentTick works out the flash and the shake offset afresh from the elapsed time, then adds the
 * summed offset to a single transform. PresentFrameStart has to take that offset off again before
 * the next tick, or shakes would pile up and the transform would drift.
 */
#include "platform/present/feedback/feedback_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/present/camera.h"

namespace platform {

Feedback Feedback::Flash(Color color, float duration) {
  Feedback f;
  f.type = Type::ScreenFlash;
  f.label = "Flash";
  f.color = color;
  f.duration = duration;
  return f;
}

Feedback Feedback::Shake(float amplitude, float duration, Transform* target) {
  Feedback f;
  f.type = Type::CameraShake;
  f.label = "Shake";
  f.amplitude = amplitude;
  f.duration = duration;
  f.target = target;
  return f;
}

Feedback Feedback::Sound(AudioClipPtr clip, float volume) {
  Feedback f;
  f.type = Type::Sound;
  // The label is read before the next line moves the clip away.
  f.label = clip ? clip->name : "Sound";
  f.clip = std::move(clip);
  f.volume = volume;
  f.duration = 0.0f;
  return f;
}

void FeedbackPlayer::Awake() { PresentSystem::Get().Register(*this, *this); }

void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

float FeedbackPlayer::Length(const Feedback& f) const {
  if (f.type == Feedback::Type::Sound) return f.clip ? f.clip->length() : 0.0f;
  return std::max(0.0f, f.duration);
}

// Effects overlap, so this is the latest end, not a sum: a 0.3 s flash beside a 0.2 s shake
// delayed by 0.5 s gives 0.7. Negative delays count as 0.
float FeedbackPlayer::totalDuration() const {
  float total = 0.0f;
  for (const Feedback& f : feedbacks) {
    if (f.active) total = std::max(total, std::max(0.0f, f.delay) + Length(f));
  }
  return total;
}

void FeedbackPlayer::PlayFeedbacks() {
  // An offset still applied comes off first, so a restart in mid-shake measures from the unshaken
  // pose.
  Restore();
  ++playCount_;
  playing_ = true;
  elapsed_ = 0.0f;
  started_.assign(feedbacks.size(), false);
  flash_ = Color::clear();
  offset_ = Vec3{0.0f};
}

void FeedbackPlayer::StopFeedbacks() {
  Restore();
  playing_ = false;
  flash_ = Color::clear();
  offset_ = Vec3{0.0f};
}

// With rest x = 1 and offset 0.2 the shaken x is 1.2. If it is still 1.2 the saved 1 returns
// without rounding error; if something moved it to 3.2, it becomes 3.0. Clearing shaken_ makes a
// second call do nothing.
void FeedbackPlayer::Restore() {
  if (Transform* t = shaken_.get()) {
    // Exactly the old pose when nothing else moved it since; else just our part off.
    t->SetLocalPosition(t->localPosition() == shakenPose_ ? unshakenPose_
                                                          : t->localPosition() - applied_);
  }
  shaken_.reset();
  applied_ = Vec3{0.0f};
}

AudioSource* FeedbackPlayer::Emitter() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) source = gameObject().AddComponent<AudioSource>();
  return source;
}

void FeedbackPlayer::PresentFrameStart() { Restore(); }

void FeedbackPlayer::PresentTick() {
  if (!playing_) return;
  elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  flash_ = Color::clear();
  offset_ = Vec3{0.0f};
  Transform* shakeTarget = nullptr;
  // Feedbacks added while playing get an unstarted entry, so indexing by i stays in range.
  started_.resize(feedbacks.size(), false);
  for (std::size_t i = 0; i < feedbacks.size(); ++i) {
    const Feedback& f = feedbacks[i];
    if (!f.active) continue;
    float local = elapsed_ - std::max(0.0f, f.delay);
    if (local < 0.0f) continue;
    float length = Length(f);
    // This runs before the length check, so a long frame that jumps past the whole effect still
    // starts its sound.
    if (!started_[i]) {
      started_[i] = true;
      if (f.type == Feedback::Type::Sound && f.clip) Emitter()->PlayOneShot(f.clip, f.volume);
    }
    if (local >= length) continue;
    float fade = length > 0.0f ? 1.0f - local / length : 0.0f;
    if (f.type == Feedback::Type::ScreenFlash) {
      // The strongest flash wins when two overlap.
      float alpha = f.color.a * fade;
      if (alpha > flash_.a) flash_ = f.color.WithAlpha(alpha);
    } else if (f.type == Feedback::Type::CameraShake) {
      Transform* target = f.target.get();
      if (!target) {
        Camera* cam = Camera::main();
        target = cam ? &cam->transform() : nullptr;
      }
      // Restore remembers one transform, so the first shake to find a target claims the frame and
      // shakes aimed at another are skipped.
      if (!target || (shakeTarget && target != shakeTarget)) continue;
      shakeTarget = target;
      // Three unrelated wobbles, so the shake never settles into a line.
      float w = 2.0f * std::numbers::pi_v<float> * f.frequency * local;
      Vec3 wobble{std::sin(w), std::sin(w * 1.31f + 1.7f), std::sin(w * 0.77f + 4.1f) * 0.5f};
      // Shakes on the same target add up. Amplitude 0.3 at half fade moves x and y by at most 0.15
      // and z by 0.075.
      offset_ += wobble * (f.amplitude * fade);
    }
  }
  if (shakeTarget && offset_ != Vec3{0.0f}) {
    unshakenPose_ = shakeTarget->localPosition();
    shakeTarget->SetLocalPosition(shakeTarget->localPosition() + offset_);
    // Read back from the transform because Restore compares with it exactly.
    shakenPose_ = shakeTarget->localPosition();
    shaken_ = shakeTarget;
    applied_ = offset_;
  }
  // Tested after the loop, so a sound that comes due on the final tick is still started.
  if (elapsed_ >= totalDuration()) playing_ = false;
}

}  // namespace platform
