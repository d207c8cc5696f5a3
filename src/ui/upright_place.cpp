#include "ui/upright_place.h"

#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"

namespace game {

void UprightPlace::Apply() {
  auto* rect = GetComponent<platform::RectTransform>();
  if (!rect) return;
  const platform::Vec2 screen = platform::Screen::size();
  const bool upright = screen.x < screen.y;
  rect->anchoredPosition = upright ? uprightAt : sidewaysAt;
  const float scale = upright ? uprightScale : 1.0f;
  if (transform().localScale() != platform::Vec3{scale, scale, 1.0f}) {
    transform().SetLocalScale(platform::Vec3{scale, scale, 1.0f});
  }
}

void UprightPlace::OnEnable() { Apply(); }

// The window may turn at any frame.
void UprightPlace::Update() { Apply(); }

}  // namespace game
