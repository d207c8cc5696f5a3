#include "ui/screen_fit.h"

#include <gtest/gtest.h>

#include "platform/present/ui/ui_screen.h"
#include "support/engine_fixture.h"

namespace {

class ScreenFitTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    platform::Screen::width = 1280;
    platform::Screen::height = 720;
    EngineTest::TearDown();
  }
};

// On every shape of screen the whole design shows, and one of its sides fills the screen.
TEST_F(ScreenFitTest, TheWholeDesignShowsOnEveryScreen) {
  platform::GameObject* root = Create("Canvas");
  auto* canvas = root->AddComponent<platform::Canvas>();
  root->AddComponent<game::ScreenFit>();
  const platform::Vec2 design = canvas->referenceResolution;
  const platform::Vec2 screens[] = {{1280, 720}, {1920, 1080}, {1024, 768},
                                    {844, 390},  {390, 844},   {2560, 1080}};
  for (const platform::Vec2 screen : screens) {
    platform::Screen::width = static_cast<int>(screen.x);
    platform::Screen::height = static_cast<int>(screen.y);
    Step();
    const platform::Vec2 size = canvas->CanvasSizeFor(screen);
    EXPECT_GE(size.x, design.x - 0.5f) << screen.x << "x" << screen.y;
    EXPECT_GE(size.y, design.y - 0.5f) << screen.x << "x" << screen.y;
    EXPECT_TRUE(std::abs(size.x - design.x) < 0.5f || std::abs(size.y - design.y) < 0.5f)
        << screen.x << "x" << screen.y << " fits no side: " << size.x << "x" << size.y;
  }
}

// A canvas laid out for upright screens too takes the design's height across an upright
// screen's width (as large as on the same phone held sideways) and fits sideways ones whole.
TEST_F(ScreenFitTest, AnUprightLayoutTakesTheDesignsHeightAcrossTheWidth) {
  platform::GameObject* root = Create("Canvas");
  auto* canvas = root->AddComponent<platform::Canvas>();
  root->AddComponent<game::ScreenFit>()->upright = true;
  const platform::Vec2 design = canvas->referenceResolution;
  struct Case {
    platform::Vec2 screen;
    platform::Vec2 canvas;
  };
  const Case cases[] = {{{390, 844}, {design.y, design.y * 844.0f / 390.0f}},
                        {{360, 800}, {design.y, design.y * 800.0f / 360.0f}},
                        {{844, 390}, {design.y * 844.0f / 390.0f, design.y}},
                        {{1024, 768}, {design.x, design.x * 768.0f / 1024.0f}},
                        {{1280, 720}, design}};
  for (const Case& c : cases) {
    platform::Screen::width = static_cast<int>(c.screen.x);
    platform::Screen::height = static_cast<int>(c.screen.y);
    Step();
    const platform::Vec2 size = canvas->CanvasSizeFor(c.screen);
    EXPECT_NEAR(size.x, c.canvas.x, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(size.y, c.canvas.y, 0.5f) << c.screen.x << "x" << c.screen.y;
  }
}

}  // namespace
