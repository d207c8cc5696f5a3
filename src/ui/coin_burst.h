#pragma once
// Coins that fly up out of a reward burst, spin and fall away. The coins come
// from an ObjectPool, so a burst after every stop reuses the same few coins.
#include <vector>

#include "platform/core/platform.h"
#include "ui/object_pool.h"

namespace game {

/// Each time its object is shown, takes `count` coins from `pool`, fans them out from its own
/// place and lets them fall for `lifetime` seconds; each coin goes back to the pool when its
/// flight ends, and all of them when the burst is hidden.
class CoinBurst : public platform::Behaviour {
 public:
  platform::Ref<ObjectPool> pool;
  int count = 14;
  /// Seconds a coin flies.
  float lifetime = 1.4f;
  /// Metres a second squared, downwards in the burst's own axes.
  float gravity = 7.0f;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  /// Coins in the air now.
  int flying() const { return static_cast<int>(coins_.size()); }

 private:
  struct Coin {
    platform::Ref<platform::GameObject> object;
    platform::Vec3 velocity{0.0f};
    float age = 0.0f;
    float spin = 0.0f;
  };
  std::vector<Coin> coins_;
};

}  // namespace game
