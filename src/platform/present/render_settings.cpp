/*
 * Derives the sky, ambient and fog values from shared static settings. They are worked out on each
 * call, so a changed setting counts from the next query. Reset repeats the defaults given in the
 * class, so the two must be changed together.
 */
#include "platform/present/render_settings.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color RenderSettings::EffectiveAmbient() {
  Color c = ambientLight * std::max(0.0f, ambientIntensity);
  c.a = ambientLight.a;
  return c;
}

Color RenderSettings::SkyColor() {
  if (!skybox) return EffectiveAmbient();
  if (skybox->HasProperty("_Tint")) return skybox->GetColor("_Tint");
  return skybox->color;
}

float RenderSettings::FogFactor(float distance) {
  if (!fog || distance <= 0.0f) return 0.0f;
  switch (fogMode) {
    case FogMode::Linear: {
      float span = fogEndDistance - fogStartDistance;
      // Avoids dividing by zero: an empty or reversed range becomes a hard edge at fogEndDistance.
      if (span <= 0.0f) return distance >= fogEndDistance ? 1.0f : 0.0f;
      // With a range of 0 to 300, a distance of 75 gives 0.25.
      return std::clamp((distance - fogStartDistance) / span, 0.0f, 1.0f);
    }
    case FogMode::Exponential:
      return 1.0f - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      float d = fogDensity * distance;
      return 1.0f - std::exp(-d * d);
    }
  }
  return 0.0f;
}

void RenderSettings::Reset() {
  skybox.reset();
  ambientLight = Color{0.21f, 0.23f, 0.26f, 1.0f};
  ambientIntensity = 1.0f;
  fog = false;
  fogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
  fogMode = FogMode::ExponentialSquared;
  fogDensity = 0.01f;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  sun.reset();
}

}  // namespace platform
