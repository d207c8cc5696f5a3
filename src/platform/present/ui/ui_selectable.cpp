/*
 * Supplies the geometry that sliders and scroll bars share, and the basic press state of a
 * control. FractionAlong measures from the start edge of the given direction and relies on
 * LengthAlong for the matching side. The pointer handlers here only record the press, so an
 * override that needs it must call the base version.
 */
#include "platform/present/ui/ui_selectable.h"

#include "platform/core/game_object.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

float FractionAlong(const Rect& rect, Vec2 point, SlideDirection direction) {
  float length = LengthAlong(rect, direction);
  // An empty rectangle answers 0 instead of dividing by zero.
  if (length <= 0.0f) return 0.0f;
  switch (direction) {
    case SlideDirection::LeftToRight:
      return (point.x - rect.x) / length;
    case SlideDirection::RightToLeft:
      return (rect.x + rect.width - point.x) / length;
    // The screen's y grows downwards.
    case SlideDirection::BottomToTop:
      // With y 100 and height 200, a point at y 250 lies 50 above the lower edge: 50 / 200 = 0.25.
      return (rect.y + rect.height - point.y) / length;
    case SlideDirection::TopToBottom:
      return (point.y - rect.y) / length;
  }
  return 0.0f;
}

float LengthAlong(const Rect& rect, SlideDirection direction) {
  bool horizontal =
      direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  return horizontal ? rect.width : rect.height;
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(Vec2 /*point*/, Vec2 /*screen*/) { pressed_ = true; }

void Selectable::OnPointerUp(Vec2 /*point*/, Vec2 /*screen*/) { pressed_ = false; }

}  // namespace platform
