#pragma once
// A scroll list's bar whose handle shows how much of the list is in view, however wide the
// view is now: a list laid out afresh for a phone held upright shows less of its content at
// once than sideways, and its handle shrinks to match.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_scrollbar.h"

namespace game {

/// On a horizontal scroll bar: keeps its size at the view's width over the content's.
class ScrollbarFit : public platform::Behaviour {
 public:
  platform::Ref<platform::RectTransform> view;
  platform::Ref<platform::RectTransform> content;

  /// The part of the content in view, 0..1 (1 when it all fits or there is nothing to show).
  static float SizeFor(float viewWidth, float contentWidth);

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
