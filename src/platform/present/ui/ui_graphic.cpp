/*
 * Finds a graphic's layout component and its drawn opacity: colour alpha 0.5 under one enabled
 * group at 0.5 gives 0.25.
 */
#include "platform/present/ui/ui_graphic.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const {
  return std::clamp(color.a, 0.0f, 1.0f) * CanvasGroup::EffectiveAlpha(gameObject());
}

}  // namespace platform
