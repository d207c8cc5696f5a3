#pragma once
// A light source: the sun, street lamps, the bus's head lights and lamps.
#include "platform/core/component.h"
#include "platform/present/color.h"

namespace platform {

/// A light the renderer adds to lit surfaces while it is enabled.
class Light : public Behaviour {
 public:
  enum class Type { Directional, Point, Spot };
  enum class Shadows { None, Hard, Soft };

  Type type = Type::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // full cone angle, degrees
  Shadows shadows = Shadows::None;
  int cullingMask = -1;

  /// Lighting a renderer sees from this light: off while disabled or inactive.
  bool isLit() const { return isActiveAndEnabled() && intensity > 0.0f; }
};

}  // namespace platform
