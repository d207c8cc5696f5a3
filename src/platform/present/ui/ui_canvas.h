#pragma once
// The root of a UI: it maps the layout's canvas units onto the screen and
// orders whole UIs against each other.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class GameObject;

/// A screen-space UI. A canvas with no canvas above it fills the screen; one
/// nested inside another is laid out like any other element.
class Canvas : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  /// The screen size the layout was designed for (ScaleWithScreenSize).
  Vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 follows the width, 1 the height, in between blends the two (logarithmically).
  float matchWidthOrHeight = 0.5f;
  /// Pixels per canvas unit in ConstantPixelSize mode.
  float scaleFactor = 1.0f;
  /// Root canvases draw (and take pointer hits) in ascending order; ties keep creation order.
  int sortingOrder = 0;

  /// Pixels per canvas unit on a screen of `screenSize` pixels.
  float ScaleFactorFor(Vec2 screenSize) const;
  /// The canvas's size in canvas units on that screen.
  Vec2 CanvasSizeFor(Vec2 screenSize) const;
  /// True when no ancestor of this object has a canvas.
  bool isRootCanvas() const;
  /// The outermost canvas of `object`'s hierarchy, or null when it is not under one.
  static Canvas* RootCanvasOf(const GameObject& object);
};

}  // namespace platform
