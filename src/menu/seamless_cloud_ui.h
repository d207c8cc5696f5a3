#pragma once
// A cloud picture that drifts left for ever; two of the same width side by side
// scroll without a gap.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace game {

class SeamlessCloudUI : public platform::Behaviour {
 public:
  /// UI units per second.
  float speed = 50.0f;
  /// Its own rectangle and width, taken when it is enabled.
  platform::Ref<platform::RectTransform> rectTransform;
  float cloudWidth = 0.0f;
  float updateInterval = 0.015f;

  void OnEnable() override;

 private:
  platform::Routine Drift();
};

}  // namespace game
