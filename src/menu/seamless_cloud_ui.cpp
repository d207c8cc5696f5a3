/*
 * Moves a picture left in small timed steps and wraps it round by its own width.
 */
#include "menu/seamless_cloud_ui.h"

namespace game {

void SeamlessCloudUI::OnEnable() {
  rectTransform = gameObject().GetComponent<platform::RectTransform>();
  if (!rectTransform) return;
  cloudWidth = rectTransform->sizeDelta.x;
  StartRoutine(Drift());
}

platform::Routine SeamlessCloudUI::Drift() {
  // A zero interval would never hand the frame back.
  const float interval = updateInterval > 0.0f ? updateInterval : 0.015f;
  while (rectTransform) {
    platform::Vec2& at = rectTransform->anchoredPosition;
    at.x -= speed * interval;
    // Jumping two widths keeps any overshoot: at width 800, -803 becomes 797.
    if (at.x <= -cloudWidth) at.x += 2.0f * cloudWidth;
    co_await platform::Wait{interval};
  }
}

}  // namespace game
