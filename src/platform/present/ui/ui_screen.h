#pragma once
// The size of the game's screen in pixels. The windowed back end writes it
// when the window opens or resizes; headless runs keep the phone-landscape
// default so layouts and pointer positions are the same on every machine.
#include "platform/core/math.h"

namespace platform {

class Screen {
 public:
  static inline int width = 1280;
  static inline int height = 720;

  static Vec2 size() { return Vec2{static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace platform
