/*
 * Computes how many pixels a canvas unit covers on a given screen, and finds root canvases by
 * walking up an object's parents.
 */
#include "platform/present/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace platform {

float Canvas::ScaleFactorFor(Vec2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space keeps a 2x wider and 2x taller screen symmetric.
  float w = std::log2(screenSize.x / referenceResolution.x);
  float h = std::log2(screenSize.y / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // On 2560x720 against a 1280x720 reference, w is 1 and h is 0, so a match of 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(w + (h - w) * m);
}

Vec2 Canvas::CanvasSizeFor(Vec2 screenSize) const {
  return screenSize / ScaleFactorFor(screenSize);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // Each canvas found replaces the one before, so the outermost wins; the object's own canvas
    // counts too.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

}  // namespace platform
