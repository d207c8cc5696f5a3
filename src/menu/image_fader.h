#pragma once
// Pictures that fade and a bus picture that shrinks as a scroll bar moves on.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scrollbar.h"

namespace game {

class ImageFader : public platform::Behaviour {
 public:
  platform::Ref<platform::Scrollbar> scrollbar;
  std::vector<platform::Ref<platform::CanvasGroup>> images;
  platform::Ref<platform::RectTransform> busImage;

  void Start() override;

  /// Alpha 1 - 2v for the pictures, scale 1 - v for the bus, both within 0..1.
  void OnScroll(float v);
};

}  // namespace game
