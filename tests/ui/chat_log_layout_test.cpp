/*
 * Checks two pieces of the chat interface: the layout that stacks log rows with the newest on top,
 * and the component that makes a collapsed window invisible and untouchable. Both act while the
 * engine steps, so each test changes the rows or the scale, calls Step and only then reads the
 * result.
 */
#include "ui/chat_log_layout.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"
#include "ui/chat_window_visibility.h"

using namespace platform;
using game::ChatLogLayout;
using game::ChatWindowVisibility;

namespace {

class ChatLogLayoutTest : public testing_support::EngineTest {};

TEST_F(ChatLogLayoutTest, NewestEntrySitsAtTheTopAndOlderOnesStackBelow) {
  GameObject* entries = CreateUiObject("Entries");
  entries->GetComponent<RectTransform>()->sizeDelta = Vec2{196, 164};
  entries->AddComponent<ChatLogLayout>();
  auto addEntry = [&](const char* name) {
    GameObject* row = CreateUiObject(name, &entries->transform());
    // A copy placed where its template was: the layout decides, not this position.
    row->transform().SetLocalPosition(Vec3{40.0f, -12.0f, 0.0f});
    return row->GetComponent<RectTransform>();
  };
  RectTransform* first = addEntry("First");
  Step();
  // Heights are measured from the log's centre: 164 / 2 = 82 reaches the top edge, and half a row
  // less puts the row's own centre there. Each older row sits one kRowHeight lower.
  const float top = 164.0f * 0.5f - ChatLogLayout::kRowHeight * 0.5f;
  EXPECT_FLOAT_EQ(first->anchoredPosition.y, top);
  EXPECT_FLOAT_EQ(first->sizeDelta.x, 196.0f) << "a row spans the log's width";
  EXPECT_FLOAT_EQ(first->sizeDelta.y, ChatLogLayout::kRowHeight);
  // The offset of (40, -12) given in addEntry is gone; anchoredPosition alone carries the row's
  // place.
  EXPECT_EQ(first->transform().localPosition(), Vec3{0.0f});

  // Two rows arrive before a single Step, so one pass has to place both and move the first row
  // down by two.
  RectTransform* second = addEntry("Second");
  RectTransform* third = addEntry("Third");
  Step();
  EXPECT_FLOAT_EQ(third->anchoredPosition.y, top);
  EXPECT_FLOAT_EQ(second->anchoredPosition.y, top - ChatLogLayout::kRowHeight);
  EXPECT_FLOAT_EQ(first->anchoredPosition.y, top - 2.0f * ChatLogLayout::kRowHeight);
}

TEST_F(ChatLogLayoutTest, CollapsedWindowHidesAndRefusesWhatItHolds) {
  GameObject* chat = CreateUiObject("ChatWindow");
  auto* group = chat->AddComponent<CanvasGroup>();
  chat->AddComponent<ChatWindowVisibility>()->group = group;
  struct Case {
    Vec3 scale;
    bool open;
  };
  // A zero on either axis is enough to close the window, as nothing of it could be drawn. All rows
  // use the same window, so an open row after a collapsed one also checks that it recovers.
  const Case cases[] = {
      {{0.0f, 1.0f, 1.0f}, false},  // collapsed the way the close control does it
      {{1.0f, 1.0f, 1.0f}, true},
      {{1.0f, 0.0f, 1.0f}, false},
      {{0.5f, 0.5f, 1.0f}, true},  // half-way through an opening tween still shows
  };
  for (const Case& c : cases) {
    chat->transform().SetLocalScale(c.scale);
    Step();
    EXPECT_FLOAT_EQ(group->alpha, c.open ? 1.0f : 0.0f) << c.scale.x << "," << c.scale.y;
    // Alpha only governs drawing; these two flags keep an invisible window from taking presses.
    EXPECT_EQ(group->interactable, c.open);
    EXPECT_EQ(group->blocksRaycasts, c.open);
  }
}

}  // namespace
