/*
 * Keeps a number within a range and shows it through an optional fill and knob. Pointer input
 * becomes a fraction, is scaled to the range and joins the plain setters in Set. There Sanitize
 * cleans the number, an unchanged one is ignored, and listeners run last, when the value and
 * visuals are already new.
 */
#include "platform/present/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

float Slider::Sanitize(float v) const {
  // NaN becomes the current value, so Set sees no change.
  if (std::isnan(v)) return value_;
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = static_cast<float>(RoundHalfEven(v));
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = Sanitize(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) Engine::Guard("onValueChanged", *this, [&] { onValueChanged.Invoke(value_); });
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // A range that runs downwards works too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetValueFromPointer(Vec2 point, Vec2 screen) {
  Rect r = WorldRectOf(gameObject(), screen);
  // FractionAlong would answer 0 for an empty rectangle, which would send the slider to minValue.
  if (LengthAlong(r, direction) <= 0.0f) return;
  SetNormalizedValue(FractionAlong(r, point, direction));
}

void Slider::OnPointerDown(Vec2 point, Vec2 screen) {
  Selectable::OnPointerDown(point, screen);
  SetValueFromPointer(point, screen);
}

void Slider::OnDrag(Vec2 point, Vec2 screen) { SetValueFromPointer(point, screen); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  // Layout space has y up, so "top to bottom" runs from 1 down to 0.
  if (RectTransform* fill = fillRect.get()) {
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the knob sits on its moving
    // edge.
    fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed ? 1.0f - n : n;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

}  // namespace platform
