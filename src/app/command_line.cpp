/*
 * Parses the program's arguments and prints its help from one table of option rules.
 * ParseCommandLine looks each argument up in the table, works out its value and lets the rule's
 * apply function check it and store it in Options. The first error ends parsing, and its text is
 * the result. Once all arguments are read, the options are checked against each other, so their
 * order on the command line doesn't matter. UsageText walks the same table, so a new row is both
 * parsed and documented.
 */
#include "app/command_line.h"

#include <functional>
#include <string_view>

#include "app/parse_number.h"

namespace game::app {
namespace {

// The views point at string literals in the table and so stay valid for the whole run.
struct OptionRule {
  std::string_view name;
  // Besides marking a switch, this is the placeholder shown in the help and in the missing-value
  // error.
  std::string_view value;  ///< empty for a switch
  std::string_view help;
  std::function<std::string(Options&, std::string_view)> apply;  ///< returns an error
};

// Builds messages such as: --frames needs a whole number of 0 or more, not "-3".
std::string Needs(std::string_view option, std::string_view what, std::string_view got) {
  return std::string(option) + " needs " + std::string(what) + ", not \"" + std::string(got) + "\"";
}

// Makes an apply function that accepts integers from least upward. The error wording knows two
// cases only, so least should be 0 or 1.
template <class Int>
std::function<std::string(Options&, std::string_view)> WholeNumber(
    std::string_view option, Int least, std::function<void(Options&, Int)> set) {
  // Captures by copy, because the returned function outlives this call; the option view it copies
  // refers to a literal.
  return [=](Options& o, std::string_view text) -> std::string {
    auto value = ParseInteger<Int>(text);
    // Text that is no number and a number that is too small get the same message. Nothing is
    // stored in either case.
    if (!value || *value < least) {
      return Needs(option, least == 0 ? "a whole number of 0 or more" : "a whole number above 0",
                   text);
    }
    set(o, *value);
    return {};
  };
}

// The member pointer lets one function serve every text option.
std::function<std::string(Options&, std::string_view)> Text(std::string_view option,
                                                            std::string Options::*field) {
  return [=](Options& o, std::string_view text) -> std::string {
    // An explicit empty value, as in "--scene=", ends up here, since the parser counts it as
    // given.
    if (text.empty()) return std::string(option) + " needs a value";
    o.*field = std::string(text);
    return {};
  };
}

// The value is ignored; ParseCommandLine has already refused one written after "=".
std::function<std::string(Options&, std::string_view)> Switch(bool Options::*field) {
  return [=](Options& o, std::string_view) -> std::string {
    o.*field = true;
    return {};
  };
}

// Built on the first call and then shared. The order of the rows is the order in the help text.
const std::vector<OptionRule>& OptionRules() {
  static const std::vector<OptionRule> rules = {
      {"--headless", "", "run without a window, sound or GPU (tests and scenarios)",
       Switch(&Options::headless)},
      {"--scene", "NAME",
       "start in scene NAME (MainMenu, CareerMode, ...); default: MainMenu in\na "
       "window, an empty scene with --headless",
       Text("--scene", &Options::scene)},
      {"--frames", "N", "without --script: run N frames, or fewer if the game quits (default 600)",
       WholeNumber<int>("--frames", 0, [](Options& o, int n) { o.frames = n; })},
      {"--dt", "S", "seconds of one headless frame, above 0 and at most 1 (default 1/60)",
       [](Options& o, std::string_view text) -> std::string {
         auto value = ParseNumber(text);
         // The range is checked on the parsed value before it is narrowed to float: 1 is accepted,
         // 0 is not.
         if (!value || *value <= 0.0 || *value > 1.0) {
           return Needs("--dt", "a number of seconds above 0 and at most 1", text);
         }
         o.dt = static_cast<float>(*value);
         return {};
       }},
      {"--seed", "N", "seed of the random generator (default 0)",
       WholeNumber<std::uint64_t>("--seed", 0, [](Options& o, std::uint64_t n) { o.seed = n; })},
      {"--memory-mb", "N", "pretend the device has N megabytes of memory",
       WholeNumber<int>("--memory-mb", 1, [](Options& o, int n) { o.memoryMB = n; })},
      {"--data-dir", "DIR",
       "keep the saved state and analytics in DIR\n(default $XDG_DATA_HOME/kerbside, else "
       "~/.local/share/kerbside)",
       Text("--data-dir", &Options::dataDir)},
      {"--fresh", "",
       "start with an empty saved state: delete the store file in the data\nfolder first",
       Switch(&Options::fresh)},
      {"--script", "FILE", "with --headless: run the scenario FILE (see docs/scenarios.md)",
       Text("--script", &Options::script)},
      {"--width", "W", "window width in pixels (default 1280)",
       WholeNumber<int>("--width", 1, [](Options& o, int n) { o.width = n; })},
      {"--height", "H", "window height in pixels (default 720)",
       WholeNumber<int>("--height", 1, [](Options& o, int n) { o.height = n; })},
      {"--fullscreen", "", "fill the screen", Switch(&Options::fullscreen)},
      {"--frame-times", "",
       "show the frame rate with the physics, logic and render times of a frame (F3 toggles it)",
       Switch(&Options::frameTimes)},
      {"--screenshot", "FILE", "windowed: save a PNG screenshot of the game to FILE",
       Text("--screenshot", &Options::screenshot)},
      {"--help", "", "print this text and exit", Switch(&Options::help)},
      {"--version", "", "print the version and exit", Switch(&Options::version)},
  };
  return rules;
}

// Names must match in full, so abbreviations are unknown. The pointer refers into the static table
// and stays valid; null means no such option.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& option : OptionRules()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Combinations that would make a run silently do less than asked.
std::string CheckCombination(const Options& o) {
  // These runs only print and exit, so a clash among the other options doesn't matter.
  if (o.help || o.version) return {};
  if (!o.script.empty() && !o.headless) return "--script needs --headless";
  // Tests whether --frames was given, not its value, so "--frames 0" clashes with a script as
  // well.
  if (!o.script.empty() && o.frames) {
    return "--frames and --script can't be combined: a script steps frames itself (frames N)";
  }
  if (o.frameTimes && o.headless) return "--frame-times needs the windowed game";
  if (!o.screenshot.empty() && o.headless) {
    return "--screenshot needs the windowed game: a headless run draws nothing";
  }
  return {};
}

}  // namespace

// An empty list is good and yields the defaults. Callers must test ok() first, because on an error
// the options still hold what was applied before it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    // Optional, so that "--scene=" with an empty value differs from "--scene" with none.
    std::optional<std::string_view> inlineValue;
    // Splits at the first "=" only, so "--data-dir=a=b" has the value "a=b". An argument without
    // the leading dashes stays whole and is reported that way.
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionRule* option = FindOption(name);
    if (!option) {
      result.error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                          : "unexpected argument \"" + std::string(arg) + "\"";
      return result;
    }
    std::string_view value;
    if (option->value.empty()) {
      if (inlineValue) {
        result.error = std::string(name) + " takes no value";
        return result;
      }
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Stepping the index here keeps the value from being read as an option next. It is taken
      // even if it begins with a dash, so "--frames -3" gets the number's own error.
      value = args[++i];
    } else {
      result.error = std::string(name) + " needs a value (" + std::string(option->value) + ")";
      return result;
    }
    // A repeated option is applied again, so "--width 800 --width 900" leaves 900.
    if (std::string error = option->apply(result.options, value); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  result.error = CheckCombination(result.options);
  return result;
}

std::string UsageText() {
  std::string text =
      "Usage: kerbside [OPTIONS]\n"
      "Kerbside, a city bus-driving game. Without --headless it opens the game's window.\n"
      "\n"
      "Options:\n";
  for (const OptionRule& option : OptionRules()) {
    std::string left = "  " + std::string(option.name);
    if (!option.value.empty()) left += " " + std::string(option.value);
    // Descriptions start at column 22. "  --frames N" has 12 characters and gets 10 spaces; a name
    // that fills the column gets a gap of two instead.
    if (left.size() < 22)
      left.resize(22, ' ');
    else
      left += "  ";
    std::string help(option.help);
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
      // Indents continuation lines to the same column, so this 22 must match the one above. The
      // inserted spaces hold no newline, so searching on from at + 1 finds the next real one.
      help.insert(at + 1, std::string(22, ' '));
    }
    text += left + help + "\n";
  }
  text +=
      "\n"
      "A headless run without --script runs --frames frames (600 by default) and stops early\n"
      "when the game quits.\n"
      "\n"
      "Exit status: 0 success, 1 a failed expectation or an error in the script or the run,\n"
      "2 a bad command line.\n";
  return text;
}

}  // namespace game::app
