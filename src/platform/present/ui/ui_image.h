#pragma once
// A UI picture: a named sprite tinted by the colour, drawn whole or filled
// part of the way (progress bars, radial timers).
#include <string>

#include "platform/present/ui/ui_graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  /// Name of the picture the renderer draws; empty draws a plain rectangle of the colour.
  std::string sprite;
  Type type = Type::Simple;
  /// How much of a Filled image shows, 0..1; renderers clamp it.
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Which edge or corner the fill starts from (0 = left or bottom, as the method defines).
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
};

}  // namespace platform
