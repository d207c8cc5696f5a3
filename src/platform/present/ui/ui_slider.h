#pragma once
// A slider between a minimum and a maximum (volume controls). Setting the
// value clamps it and tells the listeners when it changed.
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  using Direction = SlideDirection;

  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Values are rounded to whole numbers (halves to even).
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  /// Called with the new value whenever SetValue or the pointer changes it.
  Event<float> onValueChanged;
  /// The filled part and the knob, kept in step with the value for renderers (optional).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  /// Clamps (and rounds) `v`; notifies the listeners when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  /// Moves the value to where `point` lies along the slider (a press or a drag).
  void SetValueFromPointer(Vec2 point, Vec2 screen);

  void OnPointerDown(Vec2 point, Vec2 screen) override;
  void OnDrag(Vec2 point, Vec2 screen) override;

 private:
  float Sanitize(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace platform
