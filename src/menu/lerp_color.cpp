/*
 * Colours the renderer found in Start from the running time: with a duration of 0.1 s the blend is
 * halfway at 0.05 s and again at 0.15 s.
 */
#include "menu/lerp_color.h"

#include "platform/core/math.h"

namespace game {

void LerPColor::Start() { rend = gameObject().GetComponent<platform::Renderer>(); }

void LerPColor::Update() {
  if (!rend || duration <= 0.0f) return;
  const float t = platform::PingPong(static_cast<float>(platform::Time::time), duration);
  if (platform::MaterialPtr material = rend->material()) {
    material->color = platform::Color::Lerp(colorStart, colorEnd, t / duration);
  }
}

}  // namespace game
