/*
 * Connects the mixer to SDL, which calls Feed from its audio thread whenever it needs more
 * samples. Open starts the audio subsystem and then the device; the destructor undoes both in
 * reverse order.
 */
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include "platform/sdl/audio_mixer.h"

namespace platform::sdl {
namespace {

void Feed(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  // SDL counts bytes: a stereo float frame takes 8, so 8192 bytes are 1024 frames.
  int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;
  want.callback = Feed;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the card wants from this format.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (error) *error = SDL_GetError();
    // Balances the SDL_InitSubSystem above, since no AudioDevice exists yet whose destructor would
    // do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->device_ = id;
  // SDL opens a device paused; the callbacks begin with this call.
  SDL_PauseAudioDevice(id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (device_) {
    // Closing the device ends the callbacks, so Feed no longer touches the mixer afterwards.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace platform::sdl
