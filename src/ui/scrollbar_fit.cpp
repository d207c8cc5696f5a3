/*
 * Compares the widths of view and content each frame and touches the bar only when the resulting
 * size differs.
 */
#include "ui/scrollbar_fit.h"

#include <algorithm>

#include "platform/present/ui/ui_rect_transform.h"

namespace game {

float ScrollbarFit::SizeFor(float viewWidth, float contentWidth) {
  // A view 300 wide over content 1200 wide gives 0.25; the first test also prevents dividing by
  // zero.
  if (contentWidth <= 0.0f || viewWidth >= contentWidth) return 1.0f;
  return std::max(0.0f, viewWidth / contentWidth);
}

void ScrollbarFit::OnEnable() { Update(); }

void ScrollbarFit::Update() {
  auto* bar = GetComponent<platform::Scrollbar>();
  if (!bar || !view || !content) return;
  const float size = SizeFor(view->sizeDelta.x, content->sizeDelta.x);
  if (bar->size == size) return;
  bar->size = size;
  bar->SetValueWithoutNotify(bar->value());  // moves the handle to its new length
}

}  // namespace game
