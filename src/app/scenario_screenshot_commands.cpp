// `screenshot FILE`: a picture of what a player would see at this point of the
// run. Headless runs have no window, so the first screenshot opens a hidden one
// for its GL context and keeps it for the rest of the run. `screen size W H` sets
// the screen the interface is laid out on and pictured at (a 4:3 tablet, say).
#include <string>

#include "app/scenario_commands.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/offscreen_renderer.h"

namespace game::app {

void RegisterScreenshotCommands(ScenarioRegistry& registry) {
  registry.Add("screenshot", "screenshot FILE", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    std::string error;
    if (!platform::sdl::SaveScreenshot(ctx.args()[0], &error)) {
      ctx.Fail("no screenshot: " + error);
    }
  });
  registry.Add("screen size", "screen size W H", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(2)) return;
    auto width = ctx.IntArg(0);
    auto height = ctx.IntArg(1);
    if (!width || !height) return;
    if (*width < 1 || *height < 1 || *width > 8192 || *height > 8192) {
      return ctx.Fail("the screen must be 1 to 8192 pixels each way");
    }
    platform::Screen::width = *width;
    platform::Screen::height = *height;
  });
}

}  // namespace game::app
