#pragma once
// A set of effects played together on request: a screen flash, a camera
// shake, a sound (a thunder clap is all three). Headless they run as timed
// data: the flash's alpha over time, the shake's offset on a transform, the
// sound on an emitter.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/color.h"
#include "platform/present/present_system.h"

namespace platform {

/// One effect of a FeedbackPlayer.
struct Feedback {
  enum class Type { ScreenFlash, CameraShake, Sound };
  Type type = Type::ScreenFlash;
  std::string label;
  bool active = true;
  float delay = 0.0f;     // seconds after PlayFeedbacks
  float duration = 0.2f;  // flash and shake; a sound lasts its clip
  // Screen flash: starts at the colour's alpha and fades out.
  Color color = Color::white();
  // Camera shake: offsets the target's local position, fading out.
  Ref<Transform> target;  // empty: the main camera's transform
  float amplitude = 0.3f;
  float frequency = 25.0f;  // wobbles a second
  // Sound.
  AudioClipPtr clip;
  float volume = 1.0f;

  static Feedback Flash(Color color, float duration);
  static Feedback Shake(float amplitude, float duration, Transform* target = nullptr);
  static Feedback Sound(AudioClipPtr clip, float volume = 1.0f);
};

/// Plays its feedbacks together and keeps their state for the renderer.
class FeedbackPlayer : public Behaviour, public PresentTickable {
 public:
  std::vector<Feedback> feedbacks;
  /// Run on unscaled time (effects that play over a paused game).
  bool useUnscaledTime = false;

  /// Starts every active feedback from the beginning (a shake already running restarts).
  void PlayFeedbacks();
  /// Ends every feedback now: the flash goes, a shaken transform is put back.
  void StopFeedbacks();
  bool isPlaying() const { return playing_; }
  /// Seconds since PlayFeedbacks.
  float elapsed() const { return elapsed_; }
  /// Times PlayFeedbacks was called.
  int playCount() const { return playCount_; }
  /// Total seconds from PlayFeedbacks until the last feedback ends.
  float totalDuration() const;

  /// The flash overlay to draw now: colour with its current alpha (alpha 0: none).
  Color flashColor() const { return flash_; }
  float flashAlpha() const { return flash_.a; }
  /// The shake offset applied this frame.
  Vec3 shakeOffset() const { return offset_; }

  void Awake() override;
  void OnDisable() override;
  /// Takes back the shake offset laid on in the previous frame.
  void PresentFrameStart() override;
  void PresentTick() override;
  /// Last, so the shake lands on the camera's final pose of the frame.
  int presentOrder() const override { return 100; }

 private:
  float Length(const Feedback& f) const;
  void Restore();
  AudioSource* Emitter();

  bool playing_ = false;
  float elapsed_ = 0.0f;
  int playCount_ = 0;
  std::vector<bool> started_;
  Color flash_ = Color::clear();
  Vec3 offset_{0.0f};
  Ref<Transform> shaken_;
  Vec3 applied_{0.0f};
  Vec3 unshakenPose_{0.0f};
  Vec3 shakenPose_{0.0f};
};

}  // namespace platform
