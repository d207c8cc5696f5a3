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

}  // namespace
