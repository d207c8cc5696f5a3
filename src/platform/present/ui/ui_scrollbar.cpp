/*
 * Holds a value from 0 to 1 and places the handle that shows it. Presses and drags are turned into
 * a value and, like the setters, end in Set, which clamps, snaps, stores, redraws and then
 * notifies if asked.
 */
#include "platform/present/ui/ui_scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

void Scrollbar::Set(float v, bool notify) {
  // NaN would pass the clamp and never equal value_, so it is dropped first.
  if (std::isnan(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  if (numberOfSteps > 1) {
    float steps = static_cast<float>(numberOfSteps - 1);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    v = std::round(v * steps) / steps;
  }
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) Engine::Guard("onValueChanged", *this, [&] { onValueChanged.Invoke(value_); });
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetValueFromPointer(Vec2 point, Vec2 screen) {
  Rect r = WorldRectOf(gameObject(), screen);
  float length = LengthAlong(r, direction);
  float handle = std::clamp(size, 0.0f, 1.0f) * length;
  float travel = length - handle;
  if (travel <= 0.0f) return;  // the handle fills the bar: nothing to scroll
  float along = FractionAlong(r, point, direction) * length;
  // On a 200 px bar of size 0.2 the handle takes 40 and can travel 160, so a press at 100 gives 80
  // / 160 = 0.5. Presses within half a handle of an end fall outside 0..1 and are clamped by Set.
  SetValue((along - handle * 0.5f) / travel);
}

void Scrollbar::OnPointerDown(Vec2 point, Vec2 screen) {
  Selectable::OnPointerDown(point, screen);
  SetValueFromPointer(point, screen);
}

void Scrollbar::OnDrag(Vec2 point, Vec2 screen) { SetValueFromPointer(point, screen); }

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  float s = std::clamp(size, 0.0f, 1.0f);
  float start = value_ * (1.0f - s);
  // Anchors count from the left or bottom, so a reversed bar of size 0.2 at value 0 starts at 0.8.
  if (reversed) start = 1.0f - start - s;
  handle->anchorMin[axis] = start;
  handle->anchorMax[axis] = start + s;
}

}  // namespace platform
