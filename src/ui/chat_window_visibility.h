#pragma once
// A collapsible window's contents follow its scale.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_canvas_group.h"

namespace game {

/// Collapsing the chat window (its width scaled to 0) also hides what it holds: the
/// renderer still draws a text in a rectangle of no width, so the window's canvas
/// group follows its scale.
class ChatWindowVisibility : public platform::Behaviour {
 public:
  platform::Ref<platform::CanvasGroup> group;

  void LateUpdate() override;
};

}  // namespace game
