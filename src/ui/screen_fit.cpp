#include "ui/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/present/ui/ui_screen.h"

namespace game {

float ScreenFit::MatchFor(platform::Vec2 screen, platform::Vec2 reference, bool upright) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 0.5f;
  }
  if (upright && screen.x < screen.y && reference.x > reference.y) {
    // The canvas scales by 2^(w + (h - w) m) (w, h: log2 of the screen over the design each
    // way); the design's height across the screen's width is a scale of width / height.
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    const float across = std::log2(screen.x / reference.y);
    return std::clamp((across - w) / (h - w), 0.0f, 1.0f);
  }
  return screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

void ScreenFit::Fit(platform::Canvas& canvas, bool upright) {
  canvas.matchWidthOrHeight =
      MatchFor(platform::Screen::size(), canvas.referenceResolution, upright);
}

void ScreenFit::OnEnable() { Update(); }

void ScreenFit::Update() {
  // The window may turn or change size at any frame.
  if (auto* canvas = GetComponent<platform::Canvas>()) Fit(*canvas, upright);
}

}  // namespace game
