// The career scene as a player first sees it after the instruction: drawn,
// under the level's sky, with the HUD clock on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "career/level_controller.h"
#include "platform/present/ui/ui_button.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/png_writer.h"
#include "platform/services/prefs_store.h"
#include "render_fixture.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace sdl_tests {
namespace {

using platform::Color;
namespace keys = game::prefs_keys;

class CareerRenderTest : public RenderTest {
 protected:
  // Loads career level `level` and plays it up to the moment the player takes over.
  void StartLevel(int level) {
    testing_support::RegisterGameScenes();
    testing_support::StartCareerLevel(level, frameTime);
  }

  // Mean colour of a block of the picture, in fractions of its size.
  static Color Block(const platform::sdl::Picture& p, float x0, float y0, float x1, float y1) {
    Color sum = Color::clear();
    int n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y) {
      for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
        sum = sum + p.At(x, y);
        ++n;
      }
    }
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
  }
};

TEST_F(CareerRenderTest, TheLevelIsDrawnUnderItsSkyWithTheClockOnTop) {
  struct Case {
    int level;
    const char* sky;
  };
  float skyBrightness[2] = {0.0f, 0.0f};
  const Case cases[] = {{1, "day"}, {6, "night in rain"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].sky);
    StartLevel(cases[i].level);
    platform::sdl::Picture picture = Render(320, 180);
    ASSERT_FALSE(picture.empty());
    std::set<int> colours;
    for (int y = 0; y < picture.height; y += 2) {
      for (int x = 0; x < picture.width; x += 2) {
        Color c = picture.At(x, y);
        colours.insert(static_cast<int>(c.r * 31) * 1024 + static_cast<int>(c.g * 31) * 32 +
                       static_cast<int>(c.b * 31));
      }
    }
    EXPECT_GT(colours.size(), 40u) << "a city, a bus and a HUD, not a blank frame";
    // The sky just under the clock, above the road's vanishing point.
    skyBrightness[i] = Brightness(Block(picture, 0.47f, 0.13f, 0.53f, 0.16f));
    // The clock: white digits on a dark plate at the top centre.
    int bright = 0;
    int dark = 0;
    for (int y = static_cast<int>(0.03f * picture.height);
         y < static_cast<int>(0.09f * picture.height); ++y) {
      for (int x = static_cast<int>(0.45f * picture.width);
           x < static_cast<int>(0.55f * picture.width); ++x) {
        float b = Brightness(picture.At(x, y));
        bright += b > 0.8f;
        dark += b < 0.45f;
      }
    }
    EXPECT_GT(bright, 5) << "the clock's digits";
    EXPECT_GT(dark, 5) << "the clock's plate";
  }
  EXPECT_GT(skyBrightness[0], 0.55f) << "a bright day sky";
  EXPECT_GT(skyBrightness[0], 2.5f * skyBrightness[1]) << "the night sky is dark";
}

// The city merged into batches and its shadows kept between frames draw what the
// parts drew one by one, with the bus driving through it.
TEST_F(CareerRenderTest, TheMergedCityLooksAsItDidPartByPart) {
  StartLevel(1);
  platform::sdl::FrameRenderer& frame = offscreen_->renderer();
  platform::sdl::Picture merged;
  for (int i = 0; i < 75; ++i) {
    Step();
    merged = Render(320, 180);
  }
  platform::sdl::DrawCounts batched = frame.lastDraws();
  frame.scene().SetBatching(false);
  platform::sdl::Picture single = Render(320, 180);
  platform::sdl::DrawCounts one = frame.lastDraws();
  frame.scene().SetBatching(true);
  if (const char* dir = std::getenv("KERBSIDE_TEST_PICTURES")) {
    platform::sdl::WritePng(std::string(dir) + "/career_merged.png", merged, nullptr);
    platform::sdl::WritePng(std::string(dir) + "/career_single.png", single, nullptr);
  }
  int differing = 0;
  for (int y = 0; y < merged.height; ++y) {
    for (int x = 0; x < merged.width; ++x) {
      Color a = merged.At(x, y);
      Color b = single.At(x, y);
      if (std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 0.06f)
        ++differing;
    }
  }
  EXPECT_LT(differing, merged.width * merged.height / 200) << "at most half a percent";
  EXPECT_LT(batched.screen * 2, one.screen) << "the city in far fewer draws";
  EXPECT_LT(batched.shadow, one.shadow) << "the still city's shadows come from the cache";
}

// The walkers, the sitters and the traffic drawn as instances of their few meshes look as
// they did part by part, in the main view, the minimap and the sun's shadows, in far fewer
// draws.
TEST_F(CareerRenderTest, TheCrowdDrawnTogetherLooksAsItDidPartByPart) {
  StartLevel(1);
  platform::sdl::FrameRenderer& frame = offscreen_->renderer();
  if (!frame.scene().instancing()) GTEST_SKIP() << "no instanced draws on this context";
  platform::sdl::Picture together;
  for (int i = 0; i < 75; ++i) {
    Step();
    together = Render(320, 180);
  }
  platform::sdl::DrawCounts grouped = frame.lastDraws();
  frame.scene().SetInstancing(false);
  platform::sdl::Picture apart = Render(320, 180);
  platform::sdl::DrawCounts single = frame.lastDraws();
  frame.scene().SetInstancing(true);
  if (const char* dir = std::getenv("KERBSIDE_TEST_PICTURES")) {
    platform::sdl::WritePng(std::string(dir) + "/career_instanced.png", together, nullptr);
    platform::sdl::WritePng(std::string(dir) + "/career_part_by_part.png", apart, nullptr);
  }
  int differing = 0;
  for (int y = 0; y < together.height; ++y) {
    for (int x = 0; x < together.width; ++x) {
      Color a = together.At(x, y);
      Color b = apart.At(x, y);
      if (std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 0.02f)
        ++differing;
    }
  }
  EXPECT_LT(differing, together.width * together.height / 1000) << "at most a tenth of a percent";
  EXPECT_LT(grouped.screen * 2, single.screen) << "the crowd in far fewer draws";
  EXPECT_LT(grouped.shadow * 2, single.shadow) << "and its shadows too";
}

}  // namespace
}  // namespace sdl_tests
