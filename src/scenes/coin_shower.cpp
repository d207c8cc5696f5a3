/*
 * Equips a game object to throw coins: it gets a pool whose template builds one flat gold
 * cylinder, and a burst component that is handed that pool. The template is only a recipe here;
 * its lambda runs when a coin is built from it.
 */
#include "scenes/coin_shower.h"

#include "platform/present/renderer.h"
#include "scenes/scene_kit.h"
#include "ui/coin_burst.h"
#include "ui/object_pool.h"

namespace game::scenes {

namespace {

constexpr float kCoinRadius = 0.2f;
constexpr float kCoinThickness = 0.04f;

/// One coin: a gold disc standing face on to the camera, turning about its upright.
platform::Template CoinTemplate() {
  return platform::Template{"Coin", [](platform::GameObject& root) {
                              // Static, so the coins share one material, made when the first coin
                              // is built.
                              static const platform::MaterialPtr gold =
                                  MakeMaterial("Coin", Hex(0xe8b420), platform::ShaderKind::Lit);
                              // The quarter turn about X tips the upright cylinder over, so a
                              // round face shows and not the rim.
                              platform::GameObject* face =
                                  MakeCylinder("Face", &root.transform(), platform::Vec3{0.0f},
                                               kCoinRadius, kCoinThickness, gold, Collide::None,
                                               platform::Euler(90.0f, 0.0f, 0.0f));
                              if (auto* r = face->GetComponent<platform::MeshRenderer>()) {
                                r->castShadows = false;
                              }
                            }};
}

}  // namespace

void AddCoinShower(platform::GameObject& burst) {
  auto* pool = burst.AddComponent<ObjectPool>();
  pool->templateObject = CoinTemplate();
  burst.AddComponent<CoinBurst>()->pool = pool;
}

}  // namespace game::scenes
