#pragma once
// Plays a sound every `interval` seconds (a distant bombing, a siren), and
// shows a row of objects one after another at the start.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace game {

class PlaySoundAtInterval : public platform::Behaviour {
 public:
  bool playAtStartup = false;
  /// Seconds between plays; at least 1.
  float interval = 3.0f;
  platform::AudioClipPtr clipToPlay;
  bool disableScript = false;
  float trackedTime = 0.0f;
  bool playedAtStartup = false;
  platform::Ref<platform::AudioSource> mysource;
  std::vector<platform::Ref<platform::GameObject>> exps;

  void Start() override;
  void Update() override;

 private:
  platform::Routine Bombing();
  void PlayOnce();
};

}  // namespace game
