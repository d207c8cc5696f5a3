#pragma once
// A UI picture from a texture the game renders itself (the minimap).
#include <string>

#include "platform/core/math.h"
#include "platform/present/ui/ui_graphic.h"

namespace platform {

class RawImage : public Graphic {
 public:
  /// Name of the texture (a render texture's name, or a picture).
  std::string texture;
  /// The part of the texture shown: x, y, width, height in 0..1.
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
