#include "ui/chat_log_layout.h"

#include "platform/present/ui/ui_rect_transform.h"

namespace game {

void ChatLogLayout::LateUpdate() {
  auto* rt = gameObject().GetComponent<platform::RectTransform>();
  if (!rt) return;
  platform::Transform& self = transform();
  const int count = self.childCount();
  const float top = rt->sizeDelta.y * 0.5f - kRowHeight * 0.5f;
  for (int i = 0; i < count; ++i) {
    platform::Transform* child = self.GetChild(i);
    auto* row = child ? child->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!row) continue;
    // A copy is placed at a world position; its row alone decides where it sits.
    child->SetLocalPosition(platform::Vec3{0.0f});
    row->sizeDelta = platform::Vec2{rt->sizeDelta.x, kRowHeight};
    row->anchoredPosition =
        platform::Vec2{0.0f, top - kRowHeight * static_cast<float>(count - 1 - i)};
  }
}

}  // namespace game
