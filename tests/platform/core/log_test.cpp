/*
 * Checks the two bounds on the log's in-memory capture, one on the number of lines and one on
 * their total text. Each test logs past a bound and then looks at which lines remain and how many
 * were counted as dropped. The capture is static, so it is cleared before and after each test.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Log;

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override { Log::ClearCapture(); }
};

// A long session keeps only the latest lines; what is kept still reads in
// order and is still searched.
TEST_F(LogTest, TheCaptureKeepsTheLatestLinesWithinItsBounds) {
  const std::size_t extra = 25;
  for (std::size_t i = 0; i < Log::kCaptureLines + extra; ++i) {
    Log::Info("line " + std::to_string(i));
  }
  ASSERT_EQ(Log::Captured().size(), Log::kCaptureLines);
  EXPECT_EQ(Log::droppedCount(), extra);
  EXPECT_EQ(Log::Captured().front().text, "line " + std::to_string(extra));
  EXPECT_EQ(Log::Captured().back().text, "line " + std::to_string(Log::kCaptureLines + extra - 1));
  EXPECT_TRUE(Log::Contains("line " + std::to_string(Log::kCaptureLines)));
  Log::ClearCapture();
  Log::Info("only");
  EXPECT_FALSE(Log::Contains("line")) << "cleared lines are gone";

  Log::ClearCapture();
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Log::droppedCount(), 0u);
}

TEST_F(LogTest, LongLinesAreBoundedByTheirTextButTheNewestAlwaysStays) {
  // Rounding up makes three such lines exceed the bound: for a bound of 300, each filler is 101
  // long and three make 303.
  const std::string third(Log::kCaptureBytes / 3 + 1, 'x');
  Log::Warning("first " + third);
  Log::Warning("second " + third);
  Log::Error("third " + third);
  ASSERT_EQ(Log::Captured().size(), 2u) << "three thirds and a bit are over the bound";
  EXPECT_EQ(Log::Captured().front().text.rfind("second", 0), 0u);
  EXPECT_EQ(Log::Captured().back().level, Log::Level::Error);

  Log::Info(std::string(Log::kCaptureBytes * 2, 'y'));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured().front().text.size(), Log::kCaptureBytes * 2);
  // One line was dropped earlier, and the oversized line pushed out the two that remained.
  EXPECT_EQ(Log::droppedCount(), 3u);
}

}  // namespace
