#pragma once
// Slides a list's scroll bar to one of its entries: the garage moves its option
// lists to the chosen option and its tab row to the chosen tab.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_scrollbar.h"

namespace game {

class ScrollRectTargetPositioner : public platform::Behaviour {
 public:
  /// Seconds the slide takes.
  float sliderSpeed = 1.0f;

  /// After 0.2 s, slides `scrollbar` linearly to entry `selectObjectIndex` of `totalObjectRange`
  /// (its value becomes selectObjectIndex / totalObjectRange). An empty range moves nothing.
  void ScrollToSpecificObject(int selectObjectIndex, int totalObjectRange,
                              platform::Scrollbar& scrollbar);
};

}  // namespace game
