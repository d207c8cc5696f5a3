#pragma once
// The sound card: SDL's audio device at 44.1 kHz float stereo, fed by the mixer
// from SDL's audio thread. Without a device the game runs silent.
#include <memory>
#include <string>

namespace platform::sdl {

class AudioMixer;

class AudioDevice {
 public:
  /// Opens the default output for `mixer` (which must outlive the device); empty, with the
  /// reason in `error`, when there is none.
  static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, std::string* error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Holds the output (the window lost focus) or lets it play again.
  void SetPaused(bool paused);

 private:
  AudioDevice() = default;
  unsigned device_ = 0;
};

}  // namespace platform::sdl
