/*
 * Keeps a list of screen drops that slide down, age out and are replaced at a rate scaled by
 * intensity. Each presentation tick runs Simulate, which removes expired drops before spawning, so
 * their places under maxDrops are free in the same step.
 */
#include "platform/present/rain_drop_effect.h"

#include <algorithm>

#include "platform/core/time.h"

namespace platform {

void RainDropEffect::Awake() {
  rng_ = 0x2545F4914F6CDD1Dull ^ (static_cast<std::uint64_t>(randomSeed) * 0x9E3779B97F4A7C15ull);
  PresentSystem::Get().Register(*this, *this);
}

float RainDropEffect::Random01() {
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void RainDropEffect::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  float level = std::clamp(intensity, 0.0f, 1.0f);
  for (Drop& d : drops_) {
    d.age += seconds;
    d.position.y -= slide * seconds / d.lifetime;
  }
  std::erase_if(drops_, [](const Drop& d) { return d.age >= d.lifetime; });
  spawnAccumulator_ += dropsPerSecond * level * seconds;
  while (spawnAccumulator_ >= 1.0f) {
    spawnAccumulator_ -= 1.0f;
    // The accumulator is already reduced here, so a full screen discards the drop instead of
    // saving up a backlog that would appear all at once later.
    if (static_cast<int>(drops_.size()) >= maxDrops) continue;
    Drop d;
    d.position = Vec2{Random01(), Random01()};
    d.size = 0.01f + 0.03f * Random01() * (0.5f + 0.5f * level);
    d.lifetime = minLifetime + (maxLifetime - minLifetime) * Random01();
    drops_.push_back(d);
  }
}

void RainDropEffect::PresentTick() { Simulate(Time::deltaTime); }

}  // namespace platform
