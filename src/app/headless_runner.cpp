/*
 * Plays a run without a window by stepping the engine with a fixed frame time. A script is read
 * and parsed in full before the session starts; the session is then driven by that script or by a
 * frame count. Once StartSession has returned 0, control reaches EndSession whether the script
 * passed or failed, and the outcomes are folded into one exit status.
 */
#include "app/headless_runner.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/scenario.h"
#include "app/scenario_commands.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace game::app {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  // A script that can't be run is reported before the run touches any state.
  ParsedScenario script;
  if (!options.script.empty()) {
    std::optional<std::string> source = ReadFile(options.script);
    if (!source) {
      err << "kerbside: the script " << options.script << " can't be read\n";
      return 2;
    }
    script = ParseScenario(*source);
    if (!script.ok()) {
      err << options.script << ":" << script.errorLine << ": " << script.error << "\n";
      return 1;
    }
  }

  platform::Application::isHeadless = true;
  if (int status = StartSession(options, err); status != 0) return status;
  auto& engine = platform::Engine::Get();
  // The requested scene loads at the end of a frame, so this extra step has it in place for the
  // first command. With options.frames at 10 and a scene named, the engine steps 11 times.
  if (!options.scene.empty()) engine.Step(options.dt);

  int status = 0;
  if (!options.script.empty()) {
    ScenarioRegistry registry;
    RegisterAllCommands(registry);
    ScenarioContext context(out, options.dt);
    status = RunScenario(options.script, script.lines, registry, context, err);
  } else {
    int frames = options.frames.value_or(kDefaultFrames);
    for (int i = 0; i < frames && !platform::Application::quitRequested; ++i) {
      engine.Step(options.dt);
    }
  }

  // A failed save turns only a 0 into 1; a status the script already set stays.
  if (!EndSession(err) && status == 0) status = 1;
  return status;
}

}  // namespace game::app
