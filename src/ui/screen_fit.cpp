#include "ui/screen_fit.h"

#include "platform/present/ui/ui_screen.h"

namespace game {

float ScreenFit::MatchFor(platform::Vec2 screen, platform::Vec2 reference) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 0.5f;
  }
  return screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

void ScreenFit::Fit(platform::Canvas& canvas) {
  canvas.matchWidthOrHeight = MatchFor(platform::Screen::size(), canvas.referenceResolution);
}

void ScreenFit::OnEnable() { Update(); }

void ScreenFit::Update() {
  // The window may turn or change size at any frame.
  if (auto* canvas = GetComponent<platform::Canvas>()) Fit(*canvas);
}

}  // namespace game
