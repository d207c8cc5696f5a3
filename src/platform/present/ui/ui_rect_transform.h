#pragma once
// The layout of one UI element: where it sits inside its parent element's
// rectangle (anchors, pivot, offset, size). The element's scale is its
// Transform's localScale, and its Transform's local x/y add to the offset, so
// tweens of local position move UI elements too.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class GameObject;
class Transform;

/// An axis-aligned rectangle in screen pixels, origin at the top left, y down.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  /// Edges included, so a point on the border of two elements hits both.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

/// The layout of a UI element, relative to the nearest ancestor that has one
/// (or to the canvas when there is none). Layout space is the canvas's:
/// canvas units, y up, origin at the bottom left of the parent's rectangle.
class RectTransform : public Component {
 public:
  /// Corners of the anchor box as fractions of the parent's rectangle (0,0 bottom left).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that sits at the anchor point, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, canvas units.
  Vec2 anchoredPosition{0.0f, 0.0f};
  /// Size added to the anchor box's size (the whole size when both anchors coincide).
  Vec2 sizeDelta{100.0f, 100.0f};

  /// Anchors and offsets that make the element fill its parent exactly.
  void Stretch();
  /// Anchored x and y in one call, the way layouts usually move elements.
  void SetAnchoredX(float x) { anchoredPosition.x = x; }
  void SetAnchoredY(float y) { anchoredPosition.y = y; }

  /// The element's rectangle on a screen of `screenSize` pixels, through every
  /// parent element up to the canvas, scales included.
  Rect WorldRect(Vec2 screenSize) const;
  /// The element's unscaled size in canvas units (what layouts call its width and height).
  Vec2 RectSize(Vec2 screenSize) const;
};

/// A new object laid out as a UI element (it gets a RectTransform).
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);
/// The rectangle of any object under a canvas; an object without a
/// RectTransform covers its parent element.
Rect WorldRectOf(const GameObject& object, Vec2 screenSize);

}  // namespace platform
