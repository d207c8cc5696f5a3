#include "platform/present/ui/ui_rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/present/ui/ui_canvas.h"

namespace platform {

namespace {

// An element's own frame: a point q of its local space (relative to its
// pivot, unscaled) sits at offset + scale * q in canvas space; its rectangle
// in local space starts at `min` and has `size`.
struct Frame {
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
  Vec2 min{0.0f};
  Vec2 size{0.0f};
};

bool IsLayoutRoot(const GameObject& go) {
  if (!go.transform().parent()) return true;
  auto* canvas = go.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas();
}

Frame FrameOf(const GameObject& go, Vec2 canvasSize) {
  if (IsLayoutRoot(go)) {
    Frame root;
    root.size = canvasSize;
    return root;
  }
  Frame parent = FrameOf(go.transform().parent()->gameObject(), canvasSize);
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) return parent;

  Vec2 anchorLo = parent.min + rt->anchorMin * parent.size;
  Vec2 anchorHi = parent.min + rt->anchorMax * parent.size;
  Vec2 size = (anchorHi - anchorLo) + rt->sizeDelta;
  const Vec3& local = go.transform().localPosition();
  Vec2 pivotAt =
      anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition + Vec2{local.x, local.y};
  const Vec3& s = go.transform().localScale();

  Frame f;
  f.offset = parent.offset + parent.scale * pivotAt;
  f.scale = parent.scale * Vec2{s.x, s.y};
  f.min = -rt->pivot * size;
  f.size = size;
  return f;
}

Vec2 CanvasSizeOf(const GameObject& go, Vec2 screenSize, float* factor) {
  Canvas* canvas = Canvas::RootCanvasOf(go);
  *factor = canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f;
  return screenSize / *factor;
}

}  // namespace

void RectTransform::Stretch() {
  anchorMin = Vec2{0.0f};
  anchorMax = Vec2{1.0f};
  anchoredPosition = Vec2{0.0f};
  sizeDelta = Vec2{0.0f};
}

Rect RectTransform::WorldRect(Vec2 screenSize) const {
  return WorldRectOf(gameObject(), screenSize);
}

Vec2 RectTransform::RectSize(Vec2 screenSize) const {
  float factor = 1.0f;
  Vec2 canvasSize = CanvasSizeOf(gameObject(), screenSize, &factor);
  return FrameOf(gameObject(), canvasSize).size;
}

Rect WorldRectOf(const GameObject& object, Vec2 screenSize) {
  float factor = 1.0f;
  Vec2 canvasSize = CanvasSizeOf(object, screenSize, &factor);
  Frame f = FrameOf(object, canvasSize);
  Vec2 a = f.offset + f.scale * f.min;
  Vec2 b = f.offset + f.scale * (f.min + f.size);
  Vec2 lo = glm::min(a, b) * factor;
  Vec2 hi = glm::max(a, b) * factor;
  // Layout space has y up from the bottom; the screen has y down from the top.
  return Rect{lo.x, screenSize.y - hi.y, hi.x - lo.x, hi.y - lo.y};
}

GameObject* CreateUiObject(std::string name, Transform* parent) {
  GameObject* go = CreateGameObject(std::move(name), parent);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace platform
