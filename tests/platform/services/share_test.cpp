/*
 * Covers sharing a text: it is logged, remembered and handed to an optional clipboard hook, whose
 * failure does not undo the share. Share keeps its state in static members, so the fixture resets
 * it before and after each test.
 */
#include "platform/services/share.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

using platform::Share;

class ShareTest : public testing::Test {
 protected:
  void SetUp() override {
    Share::Reset();
    platform::Log::SetEcho(false);
    platform::Log::ClearCapture();
  }
  void TearDown() override { Share::Reset(); }
};

TEST_F(ShareTest, LogsKeepsAndHandsTheTextToTheClipboard) {
  std::string clipboard;
  // The hook refers to a local string, so it must not stay installed once this test has returned.
  Share::clipboardHook = [&](const std::string& text) {
    clipboard = text;
    return true;
  };
  const std::string text =
      "Check out this amazing bus simulator game! Play now: https://example.invalid/kerbside";
  Share::Text(text);
  EXPECT_TRUE(platform::Log::Contains("Shared: " + text));
  EXPECT_EQ(Share::lastShared, text);
  EXPECT_EQ(clipboard, text);
  EXPECT_EQ(Share::shareCount, 1);
}

TEST_F(ShareTest, WithoutOrWithAFailingClipboardItIsStillShared) {
  Share::Text("headless");
  EXPECT_EQ(Share::lastShared, "headless");
  EXPECT_TRUE(platform::Log::Contains("Shared: headless"));

  // Returning false reports a failed copy.
  Share::clipboardHook = [](const std::string&) { return false; };
  Share::Text("no clipboard");
  EXPECT_EQ(Share::lastShared, "no clipboard");
  EXPECT_TRUE(platform::Log::Contains("could not be put on the clipboard"));
}

}  // namespace
