/*
 * Builds clips, either silent or sampled from a wave function, and keeps each emitter's playback
 * as plain timers with no sound output. Play and PlayOneShot start a sound and log it in the
 * history. After that, PresentTick drives AdvanceSounds, which moves the main clip and the
 * overlapping one-shots on and ends those that have run out. Awake registers the emitter for those
 * ticks, and disabling it stops everything.
 */
#include "platform/present/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

// ---------------------------------------------------------------- clips

float AudioClip::length() const {
  // The frequency test also keeps the division below from dividing by zero.
  if (samples.empty() || frequency <= 0) return explicitLength;
  return static_cast<float>(static_cast<double>(samples.size()) / frequency);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->explicitLength = std::max(0.0f, seconds);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Synth(std::string name, float seconds, int frequency,
                                            const std::function<float(double t)>& wave) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = std::max(1, frequency);
  clip->explicitLength = std::max(0.0f, seconds);
  // 0.5 s at 44100 Hz gives 22050 samples. From then on length() follows this rounded count, not
  // explicitLength.
  auto count = static_cast<std::size_t>(std::llround(clip->explicitLength * clip->frequency));
  clip->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    float v = wave ? wave(static_cast<double>(i) / clip->frequency) : 0.0f;
    // Clamping alone would let a NaN through, so non-finite values become silence first.
    clip->samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  return clip;
}

// ---------------------------------------------------------------- emitter

void AudioSource::Awake() { PresentSystem::Get().Register(*this, *this); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Playable(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("Can not ") + what + ": the audio source on \"" + objectName() +
               "\" is disabled");
  return false;
}

void AudioSource::Play() {
  if (!clip || !Playable("play")) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  // Lets AdvanceSounds skip the tick of the starting frame, whose delta covers time before the
  // sound began.
  startFrame_ = Time::frameCount;
  Record(clip->name, 1.0f, false);
}

void AudioSource::Record(const std::string& clipName, float volumeScale, bool oneShot) {
  // Trimming waits for 2048 records and then drops the oldest 1024, so the costly shift of the
  // vector happens once per 1024 plays.
  if (history_.size() >= 2 * kHistoryKept) {
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(kHistoryKept));
  }
  history_.push_back({clipName, volumeScale, Time::time, oneShot});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // One-shots have no pause of their own and run on.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot) {
    Log::Warning("PlayOneShot on \"" + objectName() + "\" was called without a clip");
    return;
  }
  if (!Playable("play a one-shot")) return;
  oneShots_.push_back({shot, volumeScale, 0.0f, Time::frameCount});
  Record(shot->name, volumeScale, true);
}

bool AudioSource::isPlaying() const { return playing_ && !paused_; }

float AudioSource::time() const { return playing_ ? time_ : 0.0f; }

int AudioSource::activeOneShots() const { return static_cast<int>(oneShots_.size()); }

const std::vector<AudioSource::PlayRecord>& AudioSource::history() const { return history_; }

float AudioSource::effectiveVolume() const {
  if (mute) return 0.0f;
  float listener = ignoreListenerVolume ? 1.0f : AudioListener::volume;
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(listener, 0.0f, 1.0f);
}

float AudioSource::playLength() const {
  if (!clip) return 0.0f;
  float rate = std::fabs(pitch);
  // Pitch 2 halves the time and a negative pitch counts by its size; pitch 0 falls back to the
  // unscaled length to avoid dividing by zero.
  return rate > 0.0f ? clip->length() / rate : clip->length();
}

void AudioSource::AdvanceSounds(float seconds, int currentFrame) {
  if (seconds <= 0.0f) return;
  float step = seconds * std::fabs(pitch);
  if (playing_ && !paused_ && clip && startFrame_ != currentFrame) {
    float length = clip->length();
    time_ += step;
    if (time_ + static_cast<float>(kTimeEpsilon) >= length) {
      if (loop && length > 0.0f) {
        // Keeps the overshoot so the loop holds its rhythm: 2.2 s into a 2 s clip becomes 0.2 s.
        time_ = std::fmod(time_, length);
        // A remainder within the epsilon of the end counts as a fresh start.
        if (time_ + static_cast<float>(kTimeEpsilon) >= length) time_ = 0.0f;
      } else if (!loop) {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  for (Voice& v : oneShots_) {
    if (v.startFrame != currentFrame) v.time += step;
  }
  // Reading the clip needs no null test because PlayOneShot turns away empty ones.
  std::erase_if(oneShots_, [](const Voice& v) {
    return v.time + static_cast<float>(kTimeEpsilon) >= v.clip->length();
  });
}

void AudioSource::PresentTick() {
  if (AudioListener::pause) return;
  AdvanceSounds(Time::unscaledDeltaTime, Time::frameCount);
}

}  // namespace platform
