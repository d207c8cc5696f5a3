// `screenshot FILE`: a picture of what a player would see at this point of the
// run. Headless runs have no window, so the first screenshot opens a hidden one
// for its GL context and keeps it for the rest of the run.
#include <string>

#include "app/scenario_commands.h"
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
}

}  // namespace game::app
