/*
 * Each late update shows the group and lets it take input only while both x and y scale are
 * nonzero.
 */
#include "ui/chat_window_visibility.h"

namespace game {

void ChatWindowVisibility::LateUpdate() {
  platform::CanvasGroup* g = group.get();
  if (!g) return;
  const platform::Vec3& s = transform().localScale();
  const bool open = s.x != 0.0f && s.y != 0.0f;
  g->alpha = open ? 1.0f : 0.0f;
  g->interactable = open;
  g->blocksRaycasts = open;
}

}  // namespace game
