/*
 * Keeps two layouts for a control and switches between them when the screen's shape changes. Add
 * records the sideways layout and applies the right one; after that Update calls Apply only on a
 * turn. The free functions at the end work out upright places and sizes and go through Add.
 */
#include "ui/upright_place.h"

#include <algorithm>

#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"

namespace game {

// The control must stand at its sideways place when this is called, because its current position
// and size are recorded as that layout.
UprightPlace* UprightPlace::Add(platform::GameObject& control, platform::Vec2 at, float scale) {
  auto* upright = control.AddComponent<UprightPlace>();
  if (auto* rect = control.GetComponent<platform::RectTransform>()) {
    upright->sidewaysAt = rect->anchoredPosition;
    upright->sidewaysSize = rect->sizeDelta;
  }
  upright->uprightAt = at;
  upright->uprightScale = scale;
  upright->Apply();
  return upright;
}

namespace {

bool Upright() {
  const platform::Vec2 screen = platform::Screen::size();
  return screen.x < screen.y;
}

}  // namespace

void UprightPlace::Apply() {
  auto* rect = GetComponent<platform::RectTransform>();
  if (!rect) return;
  const bool upright = Upright();
  appliedFor_ = upright ? 1 : 0;
  rect->anchoredPosition = upright ? uprightAt : sidewaysAt;
  if (uprightSize != platform::Vec2{0.0f}) rect->sizeDelta = upright ? uprightSize : sidewaysSize;
  // An upright scale of 1.5 with a factor of 0.5 draws at 0.75. Update does not watch these
  // fields, so a changed factor shows at the next Apply.
  const float scale = (upright ? uprightScale : 1.0f) * factor;
  if (transform().localScale() != platform::Vec3{scale, scale, 1.0f}) {
    transform().SetLocalScale(platform::Vec3{scale, scale, 1.0f});
  }
}

void UprightPlace::OnEnable() { Apply(); }

// The window may turn at any frame.
void UprightPlace::Update() {
  if (appliedFor_ != (Upright() ? 1 : 0)) Apply();
}

UprightPlace* DeepenUpright(platform::GameObject& control, platform::Vec2 at, float depth) {
  UprightPlace* upright = UprightPlace::Add(control, at, 1.0f);
  // With a depth of 90, a control 60 wide gets an upright size of 90 by 90, and one 200 wide gets
  // 200 by 90.
  upright->uprightSize = platform::Vec2{std::max(upright->sidewaysSize.x, depth), depth};
  return upright;
}

void DeepenButtonsUpright(platform::GameObject& panel, float depth) {
  for (platform::Transform* child : panel.transform().children()) {
    platform::GameObject& control = child->gameObject();
    auto* rect = control.GetComponent<platform::RectTransform>();
    if (rect && control.GetComponent<platform::Button>()) {
      DeepenUpright(control, rect->anchoredPosition, depth);
    }
  }
}

void PlaceUprightGroup(std::initializer_list<platform::GameObject*> controls, platform::Vec2 from,
                       platform::Vec2 to, float scale) {
  for (platform::GameObject* control : controls) {
    if (!control) continue;
    auto* rect = control->GetComponent<platform::RectTransform>();
    if (!rect) continue;
    // Offsets from the group's point grow with the scale: a control 50 to the right of `from`
    // lands 100 to the right of `to` at scale 2.
    UprightPlace::Add(*control, to + (rect->anchoredPosition - from) * scale, scale);
  }
}

}  // namespace game
