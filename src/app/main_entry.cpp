/*
 * Turns the argument list into options and takes one way out: a usage error, the help text, the
 * version, a windowed run or a headless one, whose result becomes the exit status.
 */
#include "app/main_entry.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/windowed_runner.h"
#include "scenes/game_scenes.h"

namespace game::app {

int Main(int argc, char** argv) {
  // Skips the program name. With argc 0 both iterators are argv, which gives an empty list instead
  // of a reversed range.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    std::cerr << "kerbside: " << parsed.error << "\nTry 'kerbside --help' for the options.\n";
    return 2;
  }
  Options& options = parsed.options;
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "kerbside " << KERBSIDE_VERSION << "\n";
    return 0;
  }
  if (!options.headless) {
    // A player who starts the game meets the menu first.
    if (options.scene.empty()) options.scene = scenes::kMainMenu;
    return RunWindowed(options);
  }
  return RunHeadless(options, std::cout, std::cerr);
}

}  // namespace game::app
