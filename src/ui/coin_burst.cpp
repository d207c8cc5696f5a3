/*
 * Keeps a list of the coins taken from the pool: showing the burst fills it, each frame moves the
 * coins and hands back those whose time is up, and hiding the burst empties it.
 */
#include "ui/coin_burst.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The golden angle spreads the coins round the fan without a random draw, so a burst never
// shifts the game's random sequence.
constexpr float kGoldenAngle = 2.39996323f;

}  // namespace

void CoinBurst::OnEnable() {
  coins_.clear();
  ObjectPool* coinPool = pool.get();
  if (!coinPool) return;
  for (int i = 0; i < count; ++i) {
    platform::GameObject* coin = coinPool->GetObject();
    // A pool that gives no more coins just makes a smaller burst.
    if (!coin) break;
    coin->SetActive(true);
    coin->transform().SetParent(&transform(), false);
    coin->transform().SetLocalPosition(platform::Vec3{0.0f});
    // Runs from near 0 to near 1 over the burst: with 14 coins, 0.5/14 = 0.036 to 13.5/14 = 0.964,
    // so upward speeds go from about 2.48 to 4.52.
    const float share = (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(count, 1));
    const float angle = kGoldenAngle * static_cast<float>(i);
    const platform::Vec3 velocity{2.6f * std::cos(angle) * std::sqrt(share), 2.4f + 2.2f * share,
                                  0.8f * std::sin(angle)};
    coins_.push_back(Coin{coin, velocity, 0.0f, 420.0f + 300.0f * share});
  }
}

void CoinBurst::Update() {
  const float dt = platform::Time::deltaTime;
  for (Coin& coin : coins_) {
    platform::GameObject* object = coin.object.get();
    if (!object) continue;
    coin.age += dt;
    coin.velocity.y -= gravity * dt;
    platform::Transform& t = object->transform();
    t.SetLocalPosition(t.localPosition() + coin.velocity * dt);
    t.SetLocalRotation(platform::Euler(0.0f, coin.spin * coin.age, 0.0f));
    if (coin.age >= lifetime && pool) pool->ReturnObject(object);
  }
  // Dropped after the loop, since erasing inside it would invalidate its iterators; the same age
  // test catches the coins just returned.
  std::erase_if(coins_, [this](const Coin& coin) { return !coin.object || coin.age >= lifetime; });
}

void CoinBurst::OnDisable() {
  if (ObjectPool* coinPool = pool.get()) coinPool->ClearPool();
  coins_.clear();
}

}  // namespace game
