#include "menu/scroll_rect_target_positioner.h"

#include "platform/present/tween/tweener.h"

namespace game {

void ScrollRectTargetPositioner::ScrollToSpecificObject(int selectObjectIndex, int totalObjectRange,
                                                        platform::Scrollbar& scrollbar) {
  // A list of no entries has no place to go (and would divide by zero).
  if (totalObjectRange <= 0) return;
  const float to = (static_cast<float>(selectObjectIndex) * 0.5f) *
                   (1.0f / (static_cast<float>(totalObjectRange) * 0.5f));
  // A newer choice replaces a slide still under way.
  platform::Tweener::Kill(scrollbar);
  platform::Tweener::Scroll(scrollbar, to, sliderSpeed)
      .SetDelay(0.2f)
      .SetEase(platform::Ease::Linear);
}

}  // namespace game
