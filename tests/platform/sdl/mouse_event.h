#pragma once
// The SDL event of the left mouse button going down or up at a point, or of the mouse moving
// there with the button held, as a desktop player's mouse sends it.
#include <SDL.h>

#include "platform/core/math.h"

namespace sdl_tests {

inline SDL_Event MouseEvent(Uint32 type, platform::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
  }
  return e;
}

}  // namespace sdl_tests
