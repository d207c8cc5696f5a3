/*
 * Checks text layout and UTF-8 decoding by their results, with no picture drawn. The layout test
 * measures one word with the shared default atlas and derives its wrap widths from that, then
 * compares line counts, widths and heights. The decoding test compares whole lists of code points.
 */
#include "platform/sdl/font_atlas.h"

#include <gtest/gtest.h>

namespace sdl_tests {
namespace {

using platform::sdl::DecodeUtf8;
using platform::sdl::FontAtlas;
using platform::sdl::TextStyle;

TEST(FontAtlas, LinesBreakAtNewlinesAndWrapAtWords) {
  FontAtlas& atlas = FontAtlas::Default();
  if (!atlas.loaded()) GTEST_SKIP() << "the DejaVu font is not installed";
  TextStyle style;
  style.pixelSize = 20.0f;
  // This width is the yardstick for the wrap cases below, so they hold without knowing the font's
  // exact advances.
  float oneWord = atlas.Layout("Passengers", style).size.x;
  ASSERT_GT(oneWord, 40.0f);
  struct Case {
    const char* text;
    float wrap;
    std::size_t lines;
  };
  // A wrap of 0 leaves breaking to the newlines. At 1.2 words the first word fits and the second
  // moves down; at 0.6 one word needs two lines.
  const Case cases[] = {
      {"Passengers waiting", 0.0f, 1},
      {"Passengers waiting", oneWord * 1.2f, 2},
      {"Level\nCleared", 0.0f, 2},
      {"Passengers", oneWord * 0.6f, 2},  // one word longer than the line breaks inside
      {"", 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    style.wrapWidth = c.wrap;
    auto layout = atlas.Layout(c.text, style);
    EXPECT_EQ(layout.lineWidths.size(), c.lines);
    if (c.wrap > 0.0f) {
      for (float w : layout.lineWidths) EXPECT_LE(w, c.wrap + 0.5f);
    }
  }
  style.wrapWidth = 0.0f;
  auto two = atlas.Layout("Level\nCleared", style);
  EXPECT_NEAR(two.size.y, two.lineHeight + atlas.Layout("Level", style).size.y, 0.01f);
  style.pixelSize = 40.0f;
  EXPECT_NEAR(atlas.Layout("Passengers", style).size.x, oneWord * 2.0f, 1.0f)
      << "glyphs scale with size";
}

TEST(FontAtlas, Utf8DecodesAndBadBytesBecomeReplacementMarks) {
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<char32_t>{U'A', 0xE9, 0x20AC}));
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "B"),
            (std::vector<char32_t>{0xFFFD, U'B'}));
  // E2 announces three bytes but only two follow in all, so each byte gives its own mark.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD})) << "cut short";
}

}  // namespace
}  // namespace sdl_tests
