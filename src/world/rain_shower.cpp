/*
 * Compares the animator's state on layer 0 with the last one seen and acts only on a change, so
 * Play and Stop are not repeated every frame.
 */
#include "world/rain_shower.h"

namespace game {

void RainShower::Update() {
  if (!animator) return;
  const bool raining = animator->GetCurrentAnimatorStateInfo(0).IsName(kStartRainState);
  if (raining == raining_) return;
  raining_ = raining;
  if (platform::ParticleSystem* falling = drops.get()) {
    if (raining) {
      falling->Play();
    } else {
      falling->Stop();
    }
  }
  if (platform::AudioSource* rain = sound.get()) {
    if (raining) {
      rain->Play();
    } else {
      rain->Stop();
    }
  }
}

}  // namespace game
