/*
 * Checks how nested anchors, pivots, offsets and scales become screen rectangles, and how group
 * alpha reaches an image. SetUp builds a chain of canvas, inset panel and corner button, and the
 * tests change one link and read the result at the button. Layout offsets have y pointing up while
 * the resulting rectangles have y pointing down from the top left, so the vertical numbers have to
 * be converted by hand. The screen size is passed into each query, so no window has to be resized.
 */
#include <gtest/gtest.h>

#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "support/engine_fixture.h"

namespace {

using platform::Canvas;
using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

class UiLayoutTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the first object is created.
    EngineTest::SetUp();
    canvasObject = platform::CreateUiObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    auto* panelObject = platform::CreateUiObject("Panel", &canvasObject->transform());
    panel = panelObject->GetComponent<RectTransform>();
    panel->Stretch();
    // With stretched anchors sizeDelta is added to the parent's size, so a negative value shrinks
    // the panel: 1280 - 40 = 1240 wide.
    panel->sizeDelta = Vec2{-40.0f, -40.0f};  // a 20-unit margin all round
    auto* buttonObject = platform::CreateUiObject("Button", &panelObject->transform());
    button = buttonObject->GetComponent<RectTransform>();
    button->anchorMin = button->anchorMax = Vec2{1.0f, 0.0f};  // bottom right corner
    button->pivot = Vec2{1.0f, 0.0f};
    // On a 1280 by 720 screen the panel's bottom right corner is at (1260, 700). The offset moves
    // the button's own corner to (1250, 690), and its size of 200 by 100 puts its top left at
    // (1050, 590).
    button->anchoredPosition = Vec2{-10.0f, 10.0f};
    button->sizeDelta = Vec2{200.0f, 100.0f};
  }
  platform::GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* button = nullptr;
};

TEST_F(UiLayoutTest, NestedAnchorsPivotsScalesAndCanvasScaling) {
  struct Case {
    const char* name;
    Vec2 screen;
    Canvas::ScaleMode mode;
    float panelScale;
    float buttonLocalX;
    Rect expected;  // screen pixels, origin top left
  };
  // The other rows follow from the reference one. Doubling the screen doubles all four numbers.
  // Constant pixels keep the size and measure from the new corner: 1920 - 20 - 10 - 200 = 1690.
  // Half scale pulls the button towards the centre (640, 360): 640 + (1050 - 640) / 2 = 845 and
  // 360 + (590 - 360) / 2 = 475.
  const Case cases[] = {
      {"reference screen",
       {1280, 720},
       Canvas::ScaleMode::ScaleWithScreenSize,
       1.0f,
       0.0f,
       {1050, 590, 200, 100}},
      {"twice the reference",
       {2560, 1440},
       Canvas::ScaleMode::ScaleWithScreenSize,
       1.0f,
       0.0f,
       {2100, 1180, 400, 200}},
      {"constant pixels on a wider screen",
       {1920, 1080},
       Canvas::ScaleMode::ConstantPixelSize,
       1.0f,
       0.0f,
       {1690, 950, 200, 100}},
      {"panel scaled about its centre",
       {1280, 720},
       Canvas::ScaleMode::ScaleWithScreenSize,
       0.5f,
       0.0f,
       {845, 475, 100, 50}},
      {"local x adds to the offset",
       {1280, 720},
       Canvas::ScaleMode::ScaleWithScreenSize,
       1.0f,
       -100.0f,
       {950, 590, 200, 100}},
  };
  for (const Case& c : cases) {
    // The rows share one set of objects, so mode, scale and local x are written on every pass and
    // nothing carries over.
    canvas->scaleMode = c.mode;
    panel->transform().SetLocalScale(platform::Vec3{c.panelScale, c.panelScale, 1.0f});
    // Only x is replaced; y and z keep what they had.
    platform::Vec3 local = button->transform().localPosition();
    local.x = c.buttonLocalX;
    button->transform().SetLocalPosition(local);
    Rect r = button->WorldRect(c.screen);
    EXPECT_NEAR(r.x, c.expected.x, 1e-2f) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-2f) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 1e-2f) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 1e-2f) << c.name;
  }
}

TEST_F(UiLayoutTest, AnObjectWithoutARectTransformCoversItsParent) {
  // CreateGameObject is used instead of CreateUiObject so that the label has no rect of its own.
  auto* label = platform::CreateGameObject("Label", &button->transform());
  EXPECT_EQ(platform::WorldRectOf(*label, {1280, 720}), button->WorldRect({1280, 720}));
  EXPECT_EQ(panel->RectSize({1280, 720}), (Vec2{1240, 680}));
}

TEST_F(UiLayoutTest, GroupAlphaMultipliesDownTheHierarchy) {
  auto* outer = canvasObject->AddComponent<platform::CanvasGroup>();
  auto* inner = panel->gameObject().AddComponent<platform::CanvasGroup>();
  auto* image = button->gameObject().AddComponent<platform::Image>();
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  image->color.a = 0.8f;
  // 0.5 * 0.5 * 0.8 = 0.2: both groups and the image's own alpha multiply.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
  inner->ignoreParentGroups = true;
  // The inner group now cuts off the outer one, leaving 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
  inner->SetEnabled(false);
  // The same number by another route: a disabled group contributes neither its alpha nor its
  // ignoreParentGroups, so the outer group's 0.5 applies again.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
}

}  // namespace
