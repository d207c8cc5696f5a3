/*
 * Runs the windowed app and the headless scenario runner inside the test process, has each write a
 * PNG into a temporary directory, and reads the file back to check its size. The tests that take
 * pictures skip without a GL context; the frame period test needs none. The stb_image
 * implementation is compiled into this file, so a second copy in the same binary would clash when
 * linking.
 */
#include "app/windowed_runner.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/scenario.h"
#include "app/scenario_commands.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/services/prefs_store.h"
#include "support/engine_fixture.h"

namespace sdl_tests {
namespace {

struct Png {
  int width = 0;
  int height = 0;
  int distinct = 0;  // distinct colours among a sample of pixels
};

// Asks stb_image for three channels whatever the file holds, so pixel i starts at byte 3 * i. An
// unreadable file leaves `distinct` at 0.
Png ReadPng(const std::filesystem::path& file) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &png.width, &png.height, &channels, 3);
  if (!data) return png;
  std::set<int> colours;
  // Every 97th pixel is enough to tell a scene from a blank: a 320 x 180 picture gives 594
  // samples.
  for (int i = 0; i < png.width * png.height; i += 97) {
    colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
  }
  png.distinct = static_cast<int>(colours.size());
  stbi_image_free(data);
  return png;
}

bool HaveDisplay() {
  std::string error;
  return platform::sdl::OffscreenRenderer::Get(&error) != nullptr;
}

TEST(WindowedRunner, TheFrameRateCapSetsTheTimeBetweenFrames) {
  struct Case {
    int targetFrameRate;
    // A target of -1 falls back to 60 frames a second, while 0 means no wait between frames.
    double seconds;
  } const cases[] = {{30, 1.0 / 30.0}, {60, 1.0 / 60.0}, {-1, 1.0 / 60.0}, {0, 0.0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(game::app::FramePeriodSeconds(c.targetFrameRate), c.seconds)
        << c.targetFrameRate;
  }
}

TEST(WindowedRunner, AScreenshotRunWritesThePictureOfItsLastFrameAndSaves) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  game::app::Options options;
  options.scene = "RenderTestGround";
  options.width = 320;
  options.height = 180;
  options.frames = 3;
  // The test does not create the "shots" folder itself, so the run has to.
  options.screenshot = (dir.path() / "shots" / "frame3.png").string();
  // Keeps the saved preferences inside the temporary directory, where the last check looks for
  // them.
  options.dataDir = (dir.path() / "data").string();
  EXPECT_EQ(game::app::RunWindowed(options), 0);
  Png png = ReadPng(options.screenshot);
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 180);
  EXPECT_GT(png.distinct, 50) << "a street, not a blank picture";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / platform::PrefsStore::kFileName))
      << "the run saved on the way out";
}

TEST(ScreenshotCommand, AHeadlessScriptTakesAPicture) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  platform::Engine::Reset();
  platform::Screen::width = 200;
  platform::Screen::height = 120;
  std::string file = (dir.path() / "scene.png").string();
  game::app::ParsedScenario script = game::app::ParseScenario("screenshot \"" + file + "\"\n");
  ASSERT_TRUE(script.ok());
  game::app::ScenarioRegistry registry;
  game::app::RegisterScreenshotCommands(registry);
  std::ostringstream out;
  std::ostringstream err;
  game::app::ScenarioContext context(out, 1.0f / 60.0f);
  EXPECT_EQ(game::app::RunScenario("test.scn", script.lines, registry, context, err), 0)
      << err.str();
  Png png = ReadPng(file);
  EXPECT_EQ(png.width, 200) << "the screen's size";
  EXPECT_EQ(png.height, 120);

  // Without a file name the command must fail when run, and the runner reports that with exit code
  // 1.
  script = game::app::ParseScenario("screenshot\n");
  game::app::ScenarioContext again(out, 1.0f / 60.0f);
  EXPECT_EQ(game::app::RunScenario("test.scn", script.lines, registry, again, err), 1);
}

}  // namespace
}  // namespace sdl_tests
