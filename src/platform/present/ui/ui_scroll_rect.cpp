/*
 * Turns a normalized scroll position into an offset of the content and keeps two optional scroll
 * bars in step with it. A bar's change event reaches SetNormalizedPosition through the listeners
 * added in OnEnable and removed in OnDisable. That method clamps, moves the content, writes the
 * bars back silently and notifies last.
 */
#include "platform/present/ui/ui_scroll_rect.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_scrollbar.h"

namespace platform {

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Vec2 next = glm::clamp(position, Vec2{0.0f}, Vec2{1.0f});
  // A locked axis keeps its old coordinate, whichever caller or bar asks for a new one.
  if (!horizontal) next.x = position_.x;
  if (!vertical) next.y = position_.y;
  bool changed = next != position_;
  position_ = next;
  UpdateContent();
  // A notifying write would come straight back here through the bar's listener.
  if (Scrollbar* h = horizontalScrollbar.get()) h->SetValueWithoutNotify(position_.x);
  if (Scrollbar* v = verticalScrollbar.get()) v->SetValueWithoutNotify(position_.y);
  if (changed) Engine::Guard("onValueChanged", *this, [&] { onValueChanged.Invoke(position_); });
}

void ScrollRect::UpdateContent() {
  RectTransform* c = content.get();
  if (!c) return;
  RectTransform* view = viewport ? viewport.get() : GetComponent<RectTransform>();
  Vec2 screen = Screen::size();
  Vec2 viewSize = view ? view->RectSize(screen) : screen;
  // Content 1000 px tall in a 400 px view hides 600, so y 0.25 shifts it up by 0.75 * 600 = 450.
  // Content that fits hides 0 and stays pinned.
  Vec2 hidden = glm::max(c->RectSize(screen) - viewSize, Vec2{0.0f});
  // Pinned at the top left: position x 0 shows the left edge, y 1 the top edge.
  if (horizontal) c->anchoredPosition.x = -position_.x * hidden.x;
  if (vertical) c->anchoredPosition.y = (1.0f - position_.y) * hidden.y;
}

void ScrollRect::OnEnable() {
  if (Scrollbar* h = horizontalScrollbar.get()) {
    horizontalListener_ =
        h->onValueChanged.AddListener([this](float x) { SetHorizontalNormalizedPosition(x); });
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    verticalListener_ =
        v->onValueChanged.AddListener([this](float y) { SetVerticalNormalizedPosition(y); });
  }
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar.get())
    h->onValueChanged.RemoveListener(horizontalListener_);
  if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(verticalListener_);
  horizontalListener_ = verticalListener_ = 0;
}

}  // namespace platform
