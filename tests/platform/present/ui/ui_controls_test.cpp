/*
 * Drives buttons, sliders and a scroll view directly through their methods, without pointer input.
 * Each test attaches a listener that counts or records calls, then compares these with the
 * control's own state, so both the value and the number of notifications are checked. The scroll
 * view test also follows the link in both directions: the bar moves the content, and moving the
 * view updates the bar.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_scroll_rect.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

class UiControlsTest : public testing_support::EngineTest {};

TEST_F(UiControlsTest, ButtonClickRefusesUnlessInteractableActiveAndEnabled) {
  struct Case {
    const char* name;
    bool interactable;
    bool active;
    bool enabled;
    bool groupInteractable;
    bool clicks;
  };
  // The first row is the baseline where a click goes through; each later row turns off exactly one
  // condition, so a failure points to that condition.
  const Case cases[] = {
      {"ready", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"object inactive", true, false, true, true, false},
      {"button disabled", true, true, false, true, false},
      {"group refuses", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    auto* panel = Create(std::string("Panel ") + c.name);
    // The group sits on the parent, so its refusal has to reach the button through the hierarchy.
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* go = Create("Button", &panel->transform());
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    // clicks lives for one pass of the loop and the listener refers to it, so the button may be
    // clicked only within that pass.
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = c.interactable;
    button->SetEnabled(c.enabled);
    group->interactable = c.groupInteractable;
    go->SetActive(c.active);
    EXPECT_EQ(button->Click(), c.clicks) << c.name;
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
  }
}

TEST_F(UiControlsTest, AFailingClickActionIsLoggedNotThrown) {
  auto* button = Create("Button")->AddComponent<Button>();
  button->onClick.AddListener([] { throw std::runtime_error("panel missing"); });
  // Click reports that the button accepted the click, not that its listeners succeeded, so it is
  // still true here.
  EXPECT_TRUE(button->Click());
  EXPECT_TRUE(LogContains("panel missing"));
}

TEST_F(UiControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  auto* slider = Create("Sound")->AddComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(0.9f);
  slider->SetValue(0.9f + 0.1f + 0.1f);  // past the top
  slider->SetValue(1.0f);                // no change, no call
  slider->SetValueWithoutNotify(0.3f);
  EXPECT_FLOAT_EQ(slider->value(), 0.3f);
  // Four values were set but two calls arrived: the 1.1 was clamped to 1 before it was reported,
  // the second 1 was no change, and 0.3 was set silently.
  EXPECT_EQ(heard, (std::vector<float>{0.9f, 1.0f}));

  slider->minValue = 0.0f;
  slider->maxValue = 10.0f;
  slider->wholeNumbers = true;
  slider->SetValue(2.5f);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);  // halves to even
  // The normalized value is taken from the rounded one: 2 of 10 gives 0.2, not 0.25.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(UiControlsTest, AScrollViewFollowsItsScrollbarAndKeepsItInStep) {
  auto* canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* view = CreateUiObject("Chat", &canvas->transform());
  view->GetComponent<RectTransform>()->sizeDelta = Vec2{300.0f, 200.0f};
  auto* content = CreateUiObject("Messages", &view->transform())->GetComponent<RectTransform>();
  // Pinned by its top left corner, the content has an offset of zero when scrolled to the top, and
  // a positive y moves it up.
  content->anchorMin = content->anchorMax = content->pivot = Vec2{0.0f, 1.0f};
  content->sizeDelta = Vec2{300.0f, 1000.0f};
  auto* bar = Create("Bar")->AddComponent<Scrollbar>();
  // The bar starts at 1, the top of the range, so the later move to 0 is a real change that gets
  // reported.
  bar->SetValueWithoutNotify(1.0f);
  engine().BeginBuild();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->verticalScrollbar = bar;
  scroll->horizontal = false;
  engine().EndBuild();
  std::vector<float> heard;
  scroll->onValueChanged.AddListener([&](Vec2 p) { heard.push_back(p.y); });

  bar->SetValue(0.0f);  // the chat log's "scroll to the newest"
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  // The content is 1000 high in a view of 200, which leaves 800 of travel. Position 1 is the top
  // and 0 the bottom, so the offset is (1 - position) * 800: 800 here and 200 at 0.75.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 800.0f);
  scroll->SetVerticalNormalizedPosition(0.75f);
  EXPECT_FLOAT_EQ(bar->value(), 0.75f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.0f);
  // One entry per move: updating the bar from the view does not come back as a second
  // notification.
  EXPECT_EQ(heard, (std::vector<float>{0.0f, 0.75f}));
  // The view is 200 high and centred on 720, so its top is at 260; scrolling by 200 lifts the
  // content's top to 60.
  EXPECT_EQ(content->WorldRect({1280, 720}).y, 260.0f - 200.0f);
}

}  // namespace
