#pragma once
// The small sound emitters a bus makes for its cab sounds (horn, head-light click,
// wipers, brake, reverse, indicator tick): one child object per sound, so each can be
// stopped, removed or left to remove itself after its clip. Shared by the career's and
// the driving school's lights.
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace game::cab_sound {

/// Every cab emitter is heard from this close at full volume.
inline constexpr float kMinDistance = 5.0f;

/// Makes a child emitter named `name` on `vehicle`, fully 3D; with `destroyAfterFinished`
/// it is removed after the clip's length, so it sounds exactly once.
platform::AudioSource* Create(platform::Transform& vehicle, const std::string& name,
                              float minDistance, float volume, const platform::AudioClipPtr& clip,
                              bool loop, bool playNow, bool destroyAfterFinished);

/// Stops and removes the emitter `source` names, and forgets it at once, so a second
/// press in the same frame sees the sound as gone.
void Remove(platform::Ref<platform::AudioSource>& source);

/// Sounds `clip` once on a new self-removing emitter, unless the one `source` names still
/// sounds: a second press does not restart it.
void PlayOnce(platform::Transform& vehicle, platform::Ref<platform::AudioSource>& source,
              const std::string& name, const platform::AudioClipPtr& clip);

}  // namespace game::cab_sound
