#pragma once
// The look of the whole scene: sky, ambient light, fog and the sun. Scene
// builders set it when a scene is built; the weather swaps sky and ambient.
#include <cstdint>

#include "platform/core/ref.h"
#include "platform/present/color.h"
#include "platform/present/light.h"
#include "platform/present/material.h"

namespace platform {

/// Class-wide look of the running scene.
class RenderSettings {
 public:
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  static inline MaterialPtr skybox;
  static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
  static inline float ambientIntensity = 1.0f;
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static inline Ref<Light> sun;

  /// The ambient colour the renderer adds to every lit surface.
  static Color EffectiveAmbient();
  /// The colour the sky is cleared to: the sky material's colour (its "_Tint" if
  /// set), or the ambient colour without a sky material.
  static Color SkyColor();
  /// How much of a surface at `distance` the fog hides, 0..1 (0 with fog off).
  static float FogFactor(float distance);
  /// Back to the look of an empty scene.
  static void Reset();
};

}  // namespace platform
