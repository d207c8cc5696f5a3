#include "ui/play_sound_at_interval.h"

namespace game {

void PlaySoundAtInterval::Start() {
  mysource = GetComponent<platform::AudioSource>();
  StartRoutine(Bombing());
  if (interval < 1.0f) {
    platform::Log::Error("Interval base must be at least 1.0!");
    disableScript = true;
  }
}

platform::Routine PlaySoundAtInterval::Bombing() {
  // A copy: the scene may change the list while the row is being shown.
  std::vector<platform::Ref<platform::GameObject>> row = exps;
  for (const auto& exp : row) {
    if (exp) exp->SetActive(true);
    co_await platform::Wait{1.1f};
  }
}

void PlaySoundAtInterval::PlayOnce() {
  // Without an emitter on the object there is nothing to play through; the
  // sound is skipped rather than failing every frame.
  if (mysource) mysource->PlayOneShot(clipToPlay);
}

void PlaySoundAtInterval::Update() {
  if (disableScript) return;
  if (playAtStartup && !playedAtStartup) {
    PlayOnce();
    playedAtStartup = true;
  }
  trackedTime += platform::Time::deltaTime;
  if (trackedTime >= interval) {
    PlayOnce();
    trackedTime = 0.0f;
  }
}

}  // namespace game
