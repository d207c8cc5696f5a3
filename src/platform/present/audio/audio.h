#pragma once
// Sounds: clips, emitters on objects, and the one listener. Headless, an
// emitter keeps time as data (what plays, since when, for how long) so tests
// and a later mixer read the same state.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/present/present_system.h"

namespace platform {

/// A sound: samples synthesised at start-up (mono float PCM), and a length in seconds.
class AudioClip {
 public:
  std::string name;
  int frequency = 44100;
  std::vector<float> samples;  // may be empty headless; length still counts
  float length() const;        // seconds (explicit length if no samples)
  static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
  static std::shared_ptr<AudioClip> Synth(std::string name, float seconds, int frequency,
                                          const std::function<float(double t)>& wave);

  /// The length used when there are no samples (set by Silent).
  float explicitLength = 0.0f;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

/// A sound emitter on an object. Headless, a sound "plays" for its clip's length (scaled by pitch)
/// in game time.
class AudioSource : public Behaviour, public PresentTickable {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
  bool ignoreListenerVolume = false;
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& clip,
                   float volumeScale = 1.0f);  // overlapping one-shots allowed
  bool isPlaying() const;                      // the main clip (not one-shots)
  float time() const;                          // seconds into the main clip
  int activeOneShots() const;
  /// Every sound this emitter started, oldest first (clip name, volume scale, game time): for tests
  /// and the mixer.
  struct PlayRecord {
    std::string clip;
    float volumeScale;
    double at;
    bool oneShot;
  };
  const std::vector<PlayRecord>& history() const;

  /// The history keeps at least this many of the latest plays (older ones go, so
  /// a typing click over a long session does not grow without end).
  static constexpr std::size_t kHistoryKept = 1024;

  /// A one-shot still sounding: its clip and seconds into it.
  struct Voice {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
    int startFrame = -1;
  };
  const std::vector<Voice>& oneShots() const { return oneShots_; }
  bool isPaused() const { return paused_; }
  /// The loudness the mixer applies: volume, mute and (unless ignored) the listener volume.
  float effectiveVolume() const;
  /// Seconds the main clip sounds for at this pitch (0 without a clip).
  float playLength() const;
  /// Moves every sound of this emitter on by `seconds` of emitter time, sounds
  /// started this frame included (the frame loop calls PresentTick instead).
  void Advance(float seconds) { AdvanceSounds(seconds, -1); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Emitters keep real time: they run on while the time scale is 0 (the music
  /// behind a pause panel) and stand still only while AudioListener::pause is set.
  void PresentTick() override;
  int presentOrder() const override { return 10; }

 private:
  void AdvanceSounds(float seconds, int currentFrame);
  bool Playable(const char* what) const;
  void Record(const std::string& clipName, float volumeScale, bool oneShot);

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  int startFrame_ = -1;
  std::vector<Voice> oneShots_;
  std::vector<PlayRecord> history_;
};

/// The one listener: the global volume and a pause that freezes every emitter.
class AudioListener {
 public:
  static inline float volume = 1.0f;  // the global listener volume, 0..1
  static inline bool pause = false;
};

}  // namespace platform
