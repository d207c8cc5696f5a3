/*
 * Orders graphics for drawing and finds what lies under a point. InDrawOrder groups them by root
 * canvas and sorts the groups; FindHit reads that list backwards, so the first graphic to pass its
 * tests is the topmost. FindControlFor then climbs from a graphic to the control that should
 * receive the press.
 */
#include "platform/present/ui/ui_raycaster.h"

#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

std::vector<Graphic*> UiDrawList() {
  std::vector<Graphic*> graphics;
  for (GameObject* go : AllGameObjects(false)) {
    for (Graphic* g : go->GetComponents<Graphic>()) graphics.push_back(g);
  }
  return InDrawOrder(graphics);
}

std::vector<Graphic*> InDrawOrder(const std::vector<Graphic*>& graphics) {
  struct Layer {
    Canvas* canvas;
    std::vector<Graphic*> graphics;
  };
  std::vector<Layer> layers;
  // Maps a canvas to its place in `layers`. The vector keeps the order in which canvases were
  // first met, which the map, sorted by pointer, would lose.
  std::map<Canvas*, std::size_t> index;
  for (Graphic* g : graphics) {
    if (!g->isActiveAndEnabled()) continue;
    Canvas* canvas = Canvas::RootCanvasOf(g->gameObject());
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    auto [it, added] = index.emplace(canvas, layers.size());
    if (added) layers.push_back({canvas, {}});
    layers[it->second].graphics.push_back(g);
  }
  // Stability matters for ties: canvases met as A (1), B (0), C (0) come out B, C, A.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  std::vector<Graphic*> all;
  for (const Layer& layer : layers)
    all.insert(all.end(), layer.graphics.begin(), layer.graphics.end());
  return all;
}

namespace {

bool InsideMasks(const GameObject& go, Vec2 point, Vec2 screen) {
  // Starts at the parent, so a mask clips what is below it but not a graphic on its own object.
  for (Transform* t = go.transform().parent(); t; t = t->parent()) {
    auto* mask = t->gameObject().GetComponent<RectMask2D>();
    if (mask && mask->enabled() && !WorldRectOf(t->gameObject(), screen).Contains(point)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Graphic* FindHit(Vec2 screenPoint, Vec2 screenSize) {
  std::vector<Graphic*> drawn = UiDrawList();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    const GameObject& go = g->gameObject();
    if (!g->raycastTarget) continue;
    // A fully faded graphic is skipped like one that lets hits through, so the search goes on to
    // what lies beneath.
    if (!CanvasGroup::BlocksRaycasts(go) || CanvasGroup::EffectiveAlpha(go) <= 0.0f) continue;
    if (!WorldRectOf(go, screenSize).Contains(screenPoint)) continue;
    if (!InsideMasks(go, screenPoint, screenSize)) continue;
    return g;
  }
  return nullptr;
}

Selectable* FindControlFor(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (Selectable* s : t->gameObject().GetComponents<Selectable>()) {
      // Only active and enabled state counts here: a control that isn't interactable is still
      // returned, so the press stops at it and doesn't pass to a control further up.
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

}  // namespace platform
