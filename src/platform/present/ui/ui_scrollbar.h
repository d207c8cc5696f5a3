#pragma once
// A scroll bar: a handle of `size` (a fraction of the bar) at a position
// `value` 0..1 (level lists, the chat log, the garage's option rows).
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

class Scrollbar : public Selectable {
 public:
  using Direction = SlideDirection;

  Direction direction = Direction::LeftToRight;
  /// The handle's length as a fraction of the bar, 0..1.
  float size = 0.2f;
  /// More than 1 snaps the value to that many evenly spaced positions.
  int numberOfSteps = 0;
  Event<float> onValueChanged;
  /// The handle, kept in step with value and size for renderers (optional).
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  /// Clamps to 0..1 (and snaps to the steps); notifies the listeners when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// Puts the handle's centre under `point`, as far as the bar allows (a press or a drag).
  void SetValueFromPointer(Vec2 point, Vec2 screen);

  void OnPointerDown(Vec2 point, Vec2 screen) override;
  void OnDrag(Vec2 point, Vec2 screen) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace platform
