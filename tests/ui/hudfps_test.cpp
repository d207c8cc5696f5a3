/*
 * Checks how the frame-rate label gets its number: from the length of one frame, at the first
 * frame and then about once a second. The fixture wires a Text to the component, and tests that
 * set frameTime expect its reciprocal, as 0.125 s gives 8.
 */
#include "ui/hudfps.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using game::HUDFPS;

class HUDFPSTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = Create("FPS");
    text = go->AddComponent<platform::Text>();
    fps = go->AddComponent<HUDFPS>();
    fps->_fpsText = text;
  }
  platform::Text* text = nullptr;
  HUDFPS* fps = nullptr;
};

TEST_F(HUDFPSTest, ShowsOneFramesRateAboutOnceASecond) {
  frameTime = 1.0f / 50.0f;
  Step();
  EXPECT_EQ(text->text, "FPS: 50");
  text->text = "stale";
  StepFor(0.9);
  EXPECT_EQ(text->text, "stale");
  // The refresh falls due within these 0.2 s. An average over the past second would still read
  // above 40, so 25 proves that one frame is measured.
  frameTime = 1.0f / 25.0f;
  StepFor(0.2);
  EXPECT_EQ(text->text, "FPS: 25");
}

TEST_F(HUDFPSTest, AtSixtyFramesASecondItReadsSixtyOrJustUnder) {
  Step();
  EXPECT_TRUE(text->text == "FPS: 60" || text->text == "FPS: 59") << text->text;
}

TEST_F(HUDFPSTest, KeepsRefreshingWhileThePauseFreezesTheGame) {
  platform::Time::timeScale = 0.0f;
  frameTime = 0.125f;
  Step();
  EXPECT_EQ(text->text, "FPS: 8");
  frameTime = 0.0625f;
  StepFor(1.1);
  EXPECT_EQ(text->text, "FPS: 16");
}

TEST_F(HUDFPSTest, AFrameOfNoLengthIsSkipped) {
  frameTime = 0.0f;
  Step();
  EXPECT_EQ(text->text, "");
  // The skipped frame does not use up the refresh: the very next one writes its rate.
  frameTime = 0.125f;
  Step();
  EXPECT_EQ(text->text, "FPS: 8");
}

}  // namespace
