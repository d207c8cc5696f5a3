/*
 * Builds each cab sound as a child object of the vehicle with one audio source, which ends by a
 * timed destroy or by Remove. The caller's reference doubles as the "still sounding" flag:
 * PlayOnce tests it before creating an emitter, and Remove clears it.
 */
#include "vehicle/cab_sound.h"

namespace game::cab_sound {

platform::AudioSource* Create(platform::Transform& vehicle, const std::string& name,
                              float minDistance, float volume, const platform::AudioClipPtr& clip,
                              bool loop, bool playNow, bool destroyAfterFinished) {
  platform::GameObject* holder = platform::CreateGameObject(name, &vehicle);
  // The emitter starts at the vehicle's own origin and, being its child, travels with it.
  holder->transform().SetPositionAndRotation(vehicle.position(), vehicle.rotation());
  auto* source = holder->AddComponent<platform::AudioSource>();
  source->minDistance = minDistance;
  source->volume = volume;
  source->clip = clip;
  source->loop = loop;
  source->spatialBlend = 1.0f;
  if (playNow) source->Play();
  if (destroyAfterFinished) {
    // With no clip there is nothing to hear: the emitter goes at the end of the frame.
    platform::Destroy(holder, clip ? clip->length() : 0.0f);
  }
  return source;
}

void Remove(platform::Ref<platform::AudioSource>& source) {
  if (platform::AudioSource* emitter = source.get()) {
    emitter->Stop();
    platform::Destroy(&emitter->gameObject());
  }
  source.reset();
}

void PlayOnce(platform::Transform& vehicle, platform::Ref<platform::AudioSource>& source,
              const std::string& name, const platform::AudioClipPtr& clip) {
  if (source) return;
  // Looping is on, yet one pass is heard, because the timed destroy ends it: a 2-second clip goes
  // after 2 seconds.
  source = Create(vehicle, name, kMinDistance, 1.0f, clip, true, true, true);
}

}  // namespace game::cab_sound
