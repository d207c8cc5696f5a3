#pragma once
// The rain shower around the camera: falling drops and the sound of rain
// that follow the rain animator's states.
#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/particle_system.h"

namespace game {

/// Follows its animator's "StartTheRain" / "StopTheRain" states with the
/// falling drops and the sound of rain.
class RainShower : public platform::Behaviour {
 public:
  static constexpr const char* kStartRainState = "StartTheRain";
  static constexpr const char* kStopRainState = "StopTheRain";

  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::ParticleSystem> drops;
  platform::Ref<platform::AudioSource> sound;

  void Update() override;

 private:
  bool raining_ = false;
};

}  // namespace game
