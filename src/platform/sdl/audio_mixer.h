#pragma once
// The sound the player hears: every AudioSource of the loaded scenes mixed to
// 44.1 kHz float stereo. Once a frame the main thread hands the mixer what the
// emitters play (clips, one-shots, volume, pitch, loop, where they are) and
// where the listener (the main camera) stands; the audio thread keeps its own
// play positions, so sounds run smoothly between frames, and follows the game
// when it restarts, stops or drops a sound. Mix() also works without a sound
// device, which is how tests listen.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/present/audio/audio.h"

namespace platform::sdl {

/// What one emitter plays, as the game left it at the end of a frame.
struct EmitterState {
  struct Shot {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
    int startFrame = -1;
  };
  std::shared_ptr<const LifeToken> id;
  Vec3 position{0.0f};
  /// Volume after mute and the listener volume (AudioSource::effectiveVolume).
  float volume = 1.0f;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  float pitch = 1.0f;
  AudioClipPtr clip;
  bool playing = false;
  bool paused = false;
  bool loop = false;
  float time = 0.0f;
  std::vector<Shot> shots;
};

struct ListenerState {
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  bool paused = false;
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  /// Seconds the game's idea of a sound's position may drift from the mixer's before the
  /// mixer jumps to it (a restart).
  static constexpr float kResyncSeconds = 0.25f;

  /// Every live emitter of the loaded scenes.
  static std::vector<EmitterState> CaptureEmitters();
  /// The main camera's ear (the world origin without a camera) and the listener's pause.
  static ListenerState CaptureListener();

  /// Main thread: the emitters and listener of the frame just run.
  void Submit(std::vector<EmitterState> emitters, const ListenerState& listener);
  void Capture() { Submit(CaptureEmitters(), CaptureListener()); }

  /// Renders `frames` frames of interleaved stereo into `out`; any thread.
  void Mix(float* out, int frames);
  std::vector<float> Mix(int frames);

  /// Sounds the mixer is playing or fading out.
  int voiceCount();

  /// Left and right gain of a sound of `volume` at `position` for `listener`.
  static Vec2 Gains(const EmitterState& e, const ListenerState& listener);

 private:
  struct Key {
    const void* id = nullptr;
    const AudioClip* clip = nullptr;
    int startFrame = 0;
    int ordinal = -1;  // -1: the emitter's main clip
    bool operator==(const Key&) const = default;
  };
  struct Voice {
    Key key;
    std::shared_ptr<const LifeToken> owner;
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool finished = false;
    bool stopping = false;
    float fade = 1.0f;
    Vec2 gain{0.0f};
    Vec2 target{0.0f};
  };
  void Reconcile();
  Voice* Find(const Key& key);
  void Render(Voice& v, float* out, int frames);

  std::mutex mutex_;
  std::vector<EmitterState> pending_;
  ListenerState listener_;
  bool dirty_ = false;
  std::vector<Voice> voices_;
};

}  // namespace platform::sdl
