#pragma once
// A scroll view: content larger than its viewport, shown from a normalized
// position (0 left / bottom, 1 right / top), optionally driven by scroll bars.
// The content is expected to be pinned to the viewport's top left (pivot and
// anchors at the top left), as scroll lists are laid out.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour {
 public:
  Ref<RectTransform> content;
  /// The visible window; empty uses this object's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vec2> onValueChanged;

  Vec2 normalizedPosition() const { return position_; }
  /// Clamps to 0..1, moves the content, keeps the scroll bars in step and notifies on change.
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return position_.x; }
  float verticalNormalizedPosition() const { return position_.y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
  /// Lays the content out again for the current position (after the content grew).
  void UpdateContent();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 position_{0.0f, 1.0f};
  int horizontalListener_ = 0;
  int verticalListener_ = 0;
};

}  // namespace platform
