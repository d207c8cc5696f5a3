/*
 * Sends pointer and keyboard events at screen positions and checks which graphic is hit, which
 * control reacts and what its listeners hear. A position first goes to FindHit, which picks the
 * topmost eligible graphic; FindControlFor then leads from that graphic to the control responsible
 * for it. Elements therefore need an Image or Text to be hit, and tests add one beside each
 * control. Element places objects in screen pixels, so expected values can be worked out from the
 * rectangles in the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/present/ui/ui_raycaster.h"
#include "platform/present/ui/ui_rect_mask.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "platform/present/ui/ui_toggle.h"
#include "platform/present/ui/ui_toggle_group.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;

// A 1280x720 canvas whose elements are placed by their top-left corner in
// screen pixels, to keep the cases readable.
class UiPointerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = CreateUiObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  GameObject* Element(const std::string& name, GameObject* parent, Rect r) {
    GameObject* go = CreateUiObject(name, &parent->transform());
    auto* rt = go->GetComponent<RectTransform>();
    // The parent's rectangle is read now, so a parent has to be placed before its children are
    // created; moving it later carries them along.
    Rect p = WorldRectOf(*parent, Screen::size());
    rt->anchorMin = rt->anchorMax = Vec2{0.0f, 1.0f};  // the parent's top left
    rt->pivot = Vec2{0.0f, 1.0f};
    // Anchored offsets have y pointing up and screen positions have y pointing down, hence the
    // minus. A button at (200, 200) in a panel at (100, 100) gets the offset (100, -100).
    rt->anchoredPosition = Vec2{r.x - p.x, -(r.y - p.y)};
    rt->sizeDelta = Vec2{r.width, r.height};
    return go;
  }
  UiEventSystem& events() { return UiEventSystem::Get(); }
  GameObject* canvas = nullptr;
};

TEST_F(UiPointerTest, TheTopmostHitTakesTheClickAndLabelsPassItToTheirButton) {
  auto* panel = Element("Panel", canvas, {100, 100, 600, 400});
  panel->AddComponent<Image>();
  auto* buttonObject = Element("Button", panel, {200, 200, 200, 100});
  buttonObject->AddComponent<Image>();
  auto* button = buttonObject->AddComponent<Button>();
  auto* label = Element("Label", buttonObject, {220, 220, 100, 40});
  auto* text = label->AddComponent<Text>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // The label is the deepest child under this point and is hit first; the button is found by going
  // up from it.
  EXPECT_EQ(FindHit({250, 230}, Screen::size()), text);
  EXPECT_EQ(FindControlFor(label->GetComponent<Text>()->gameObject()), button);
  // This point is inside the panel but outside the button.
  EXPECT_EQ(FindHit({150, 150}, Screen::size())->gameObject().name, "Panel");
  // The canvas itself has no graphic, so a point beside the panel hits nothing.
  EXPECT_EQ(FindHit({50, 50}, Screen::size()), nullptr);

  EXPECT_EQ(events().Tap({250, 230}), button);
  EXPECT_EQ(clicks, 1);
  // Pressing the button and letting go outside it is no click.
  events().PointerDown({250, 230});
  // The release lands on the panel, which the button does not cover, so press and release do not
  // belong to the same control.
  events().PointerUp({650, 450});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, OverlaysBlockUnlessInactiveTransparentToHitsOrFadedOut) {
  auto* buttonObject = Element("Button", canvas, {200, 200, 200, 100});
  auto* buttonImage = buttonObject->AddComponent<Image>();
  auto* overlayObject = Element("Overlay", canvas, {0, 0, 1280, 720});
  auto* overlay = overlayObject->AddComponent<Image>();
  auto* group = overlayObject->AddComponent<CanvasGroup>();
  // Both the button and the overlay cover this point, so the result tells which of them took the
  // hit.
  Vec2 at{300, 250};

  struct Case {
    const char* name;
    bool active;
    bool raycastTarget;
    float colourAlpha;
    bool blocks;
    float groupAlpha;
    Graphic* expected;
  };
  // The two kinds of fading differ: an image with a clear colour still takes hits, while a group
  // at alpha 0 lets them through to the button. The last four rows each open one separate way past
  // the overlay.
  const Case cases[] = {
      {"overlay on top", true, true, 1.0f, true, 1.0f, overlay},
      {"a clear colour still blocks", true, true, 0.0f, true, 1.0f, overlay},
      {"overlay inactive", false, true, 1.0f, true, 1.0f, buttonImage},
      {"overlay no raycast target", true, false, 1.0f, true, 1.0f, buttonImage},
      {"group lets hits through", true, true, 1.0f, false, 1.0f, buttonImage},
      {"group faded out", true, true, 1.0f, true, 0.0f, buttonImage},
  };
  for (const Case& c : cases) {
    // Every field is written on each pass, because the rows reuse the same overlay and group.
    overlayObject->SetActive(c.active);
    overlay->raycastTarget = c.raycastTarget;
    overlay->color.a = c.colourAlpha;
    group->blocksRaycasts = c.blocks;
    group->alpha = c.groupAlpha;
    EXPECT_EQ(FindHit(at, Screen::size()), c.expected) << c.name;
  }
}

TEST_F(UiPointerTest, CanvasOrderAndMasks) {
  // An image on the canvas object fills the whole screen, so both canvases compete for the same
  // point and only sortingOrder decides.
  auto* front = canvas->AddComponent<Image>();
  canvas->GetComponent<Canvas>()->sortingOrder = 5;
  auto* later = CreateUiObject("Later");
  later->AddComponent<Canvas>()->sortingOrder = 1;
  auto* behind = later->AddComponent<Image>();
  EXPECT_EQ(FindHit({10, 10}, Screen::size()), front);
  // Dropping from 5 to 0 puts this canvas below the other one's 1, which reverses the result.
  canvas->GetComponent<Canvas>()->sortingOrder = 0;
  EXPECT_EQ(FindHit({10, 10}, Screen::size()), behind);

  auto* view = Element("View", later, {100, 100, 200, 200});
  view->AddComponent<RectMask2D>();
  // The row reaches from y 250 to 350, but the view ends at 300. A point at 320 is inside the row
  // and outside the mask, so it falls through to the image behind.
  auto* row = Element("Row", view, {100, 250, 200, 100})->AddComponent<Image>();
  EXPECT_EQ(FindHit({150, 280}, Screen::size()), row);
  EXPECT_EQ(FindHit({150, 320}, Screen::size()), behind);  // clipped off by the view
}

TEST_F(UiPointerTest, ANonInteractableControlSwallowsThePress) {
  auto* parentObject = Element("Row", canvas, {0, 0, 600, 300});
  parentObject->AddComponent<Image>();
  auto* parent = parentObject->AddComponent<Button>();
  auto* childObject = Element("Locked", parentObject, {100, 100, 100, 100});
  childObject->AddComponent<Image>();
  auto* child = childObject->AddComponent<Button>();
  child->interactable = false;
  int parentClicks = 0;
  parent->onClick.AddListener([&] { ++parentClicks; });
  // The locked child still counts as the control under the pointer, so the press stops there
  // instead of being handed up to the parent button.
  EXPECT_EQ(events().Tap({150, 150}), nullptr);
  EXPECT_EQ(parentClicks, 0);
}

TEST_F(UiPointerTest, SlidersFollowTheDrag) {
  auto* sliderObject = Element("Music", canvas, {100, 300, 400, 40});
  sliderObject->AddComponent<Image>();
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->maxValue = 10.0f;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  // The press alone sets the value, before any movement: (200 - 100) / 400 of a range of 10 is
  // 2.5.
  events().PointerDown({200, 320});
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  events().PointerMove({700, 330});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  // The drag stays with the slider although the pointer is now outside its rectangle.
  events().PointerMove({0, 330});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  events().PointerUp({0, 330});
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.0f, 0.0f}));

  slider->direction = Slider::Direction::RightToLeft;
  events().Tap({200, 320});
  // The direction mirrors the fraction: 1 - 0.25 = 0.75, so the same point now gives 7.5.
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  slider->wholeNumbers = true;
  // (150 - 100) / 400 = 0.125, mirrored to 0.875 and scaled to 8.75 before rounding.
  events().Tap({150, 320});  // 8.75 -> 9
  EXPECT_FLOAT_EQ(slider->value(), 9.0f);
}

TEST_F(UiPointerTest, ScrollbarsCentreTheirHandleOnThePointer) {
  auto* barObject = Element("Levels", canvas, {100, 600, 400, 20});
  barObject->AddComponent<Image>();
  auto* bar = barObject->AddComponent<Scrollbar>();
  bar->size = 0.2f;  // an 80-pixel handle, 320 pixels of travel
  // The handle's centre can travel from x 140 to 460, so this point is the start of the range.
  events().PointerDown({140, 610});
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  events().PointerMove({300, 610});
  // (300 - 140) / 320 = 0.5.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  events().PointerUp({300, 610});
  // Three steps allow the values 0, 0.5 and 1. The tap at 240 gives (240 - 140) / 320 = 0.3125,
  // which is nearer to 0.5 than to 0.
  bar->numberOfSteps = 3;
  events().Tap({240, 610});  // 0.3125 snaps to 0.5
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(UiPointerTest, TogglesFlipAndAGroupKeepsOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  auto* aObject = Element("A", canvas, {0, 0, 100, 100});
  aObject->AddComponent<Image>();
  auto* a = aObject->AddComponent<Toggle>();
  auto* bObject = Element("B", canvas, {200, 0, 100, 100});
  bObject->AddComponent<Image>();
  auto* b = bObject->AddComponent<Toggle>();
  // Both toggles join the group before either is switched on, so the group is in force for the
  // changes below.
  a->group = group;
  b->group = group;
  a->SetIsOn(true);
  events().Tap({250, 50});
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  events().Tap({250, 50});  // the one that is on stays on
  EXPECT_TRUE(b->isOn());
  // With this set, tapping the toggle that is on may leave the group with none on.
  group->allowSwitchOff = true;
  events().Tap({250, 50});
  EXPECT_FALSE(b->isOn());
}

TEST_F(UiPointerTest, InputFieldsTakeFocusAndTypedTextWithinTheLimit) {
  auto* fieldObject = Element("Plate", canvas, {100, 100, 300, 60});
  fieldObject->AddComponent<Image>();
  auto* field = fieldObject->AddComponent<InputField>();
  auto* label = Element("Text", fieldObject, {110, 110, 280, 40})->AddComponent<Text>();
  // The tap below lands on the label's area; with the label out of the way the field's own image
  // takes the hit.
  label->raycastTarget = false;
  field->textComponent = label;
  // The limit counts characters, not bytes: the text accepted below is four characters but five
  // bytes, since the first letter takes two.
  field->characterLimit = 4;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

  events().TypeText("lost");  // not focused yet
  EXPECT_EQ(field->text(), "");
  events().Tap({200, 130});
  EXPECT_TRUE(field->isFocused());
  // The newline is dropped without using up the limit or ending the edit, so 1 still fits as the
  // fourth character and 2 and 3 are refused.
  events().TypeText(
      "\xC3\x84"
      "BC\n123");  // "ÄBC", a newline, "123"
  EXPECT_EQ(field->text(),
            "\xC3\x84"
            "BC1");
  EXPECT_EQ(label->text, field->text());
  // The last character goes, and the field stays focused for the tap that follows.
  events().Backspace();
  EXPECT_EQ(field->text(),
            "\xC3\x84"
            "BC");
  events().Tap({900, 600});  // elsewhere: editing ends
  EXPECT_FALSE(field->isFocused());
  // Exactly one report, with the text as it stood when focus was lost.
  EXPECT_EQ(ended, std::vector<std::string>{"\xC3\x84"
                                            "BC"});
}

}  // namespace
