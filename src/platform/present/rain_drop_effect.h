#pragma once
// Rain drops running down the screen: switched on and off with the weather
// and the wipers. Headless it keeps the drops as data for the renderer.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/present/present_system.h"

namespace platform {

/// Drops on the screen while enabled; cleared when switched off.
class RainDropEffect : public Behaviour, public PresentTickable {
 public:
  struct Drop {
    Vec2 position{0.0f};  // viewport units, 0..1 from the lower left
    float size = 0.02f;   // fraction of the screen height
    float age = 0.0f;
    float lifetime = 2.0f;
  };

  /// 0..1: how hard it rains on the glass.
  float intensity = 1.0f;
  int maxDrops = 80;
  /// New drops a second at full intensity.
  float dropsPerSecond = 25.0f;
  float minLifetime = 1.5f;
  float maxLifetime = 4.0f;
  /// How far a drop slides down in its life, in screen heights.
  float slide = 0.08f;
  std::uint32_t randomSeed = 7;

  const std::vector<Drop>& drops() const { return drops_; }
  /// Wipes the glass.
  void Clear() { drops_.clear(); }
  /// Runs the drops by `seconds` (the frame loop calls PresentTick).
  void Simulate(float seconds);

  void Awake() override;
  void OnDisable() override { Clear(); }
  void PresentTick() override;
  int presentOrder() const override { return 40; }

 private:
  float Random01();
  std::uint64_t rng_ = 0;
  float spawnAccumulator_ = 0.0f;
  std::vector<Drop> drops_;
};

}  // namespace platform
