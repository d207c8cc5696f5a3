#pragma once
// The scenario language: scripts of one command a line that drive the
// headless game and check what it shows. docs/scenarios.md is the reference.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace game::app {

/// One command of a script. "quoted text" is one word, quotes removed.
struct ScenarioLine {
  int number = 0;    ///< counted from 1
  std::string text;  ///< the command as written, without its comment
  std::vector<std::string> words;
};

/// The command lines of a script, or the first line that could not be read.
struct ParsedScenario {
  std::vector<ScenarioLine> lines;
  int errorLine = 0;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Splits a script into commands: words are separated by spaces or tabs, "#" starts a
/// comment outside quotes, and a quoted word may hold \" and \\.
ParsedScenario ParseScenario(std::string_view source);

class ScenarioRegistry;

/// What a command's handler sees and drives: its line, the frame loop and the outcome.
class ScenarioContext {
 public:
  ScenarioContext(std::ostream& out, float frameTime);

  const ScenarioLine& line() const { return line_; }
  /// The words after the command's own words.
  const std::vector<std::string>& args() const { return args_; }
  /// How the running command is written ("prefs set int|float|string KEY VALUE").
  const std::string& usage() const { return usage_; }
  /// `print` commands write one JSON object per line here.
  std::ostream& out() { return out_; }
  float frameTime() const { return frameTime_; }

  /// Steps `n` frames, stopping early if the game quits.
  void StepFrames(int n);
  /// Steps whole frames until `seconds` of unscaled time have passed or the game quits.
  void StepFor(double seconds);
  /// Steps frames until pred holds; false (and Fail(what)) after timeoutSeconds of
  /// unscaled time, or when the game quits first.
  bool WaitUntil(const std::function<bool()>& pred, double timeoutSeconds, const std::string& what);
  /// As above; `describe` says what was found instead, asked only on failure.
  bool WaitUntil(const std::function<bool()>& pred, double timeoutSeconds,
                 const std::function<std::string()>& describe);

  /// A failed expectation: the run prints the file, line, command and `what`, and exits
  /// non-zero. The first failure of a command is the one reported.
  void Fail(const std::string& what);
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

  /// True when the command has from `least` to `most` arguments; else fails with the usage.
  bool ArgCount(std::size_t least, std::size_t most);
  bool ArgCount(std::size_t exactly) { return ArgCount(exactly, exactly); }
  /// The argument as a whole number; fails naming it when it is not one.
  std::optional<int> IntArg(std::size_t index);
  /// The argument as a finite decimal number; fails naming it when it is not one.
  std::optional<double> NumberArg(std::size_t index);
  /// True once the game has asked to quit; the run stops after the current command.
  static bool quitting();

 private:
  friend int RunScenario(const std::string&, const std::vector<ScenarioLine>&,
                         const ScenarioRegistry&, ScenarioContext&, std::ostream&);
  void Begin(const ScenarioLine& line, std::size_t commandWords, const std::string& usage);

  std::ostream& out_;
  float frameTime_;
  ScenarioLine line_;
  std::vector<std::string> args_;
  std::string usage_;
  bool failed_ = false;
  std::string failure_;
};

using ScenarioHandler = std::function<void(ScenarioContext&)>;

/// Every command the language knows, by name.
class ScenarioRegistry {
 public:
  struct Command {
    std::vector<std::string> words;
    std::string name;
    std::string usage;
    ScenarioHandler handler;
  };

  /// `name` is one or more words ("expect text"); the longest registered match wins.
  /// Registering a name twice is a programming error (std::invalid_argument).
  void Add(const std::string& name, const std::string& usage, ScenarioHandler handler);
  /// The command whose words are the longest match of the line's first words; null if none.
  const Command* Find(const std::vector<std::string>& words) const;
  /// Every command, in the order added.
  std::vector<const Command*> Commands() const;

 private:
  std::vector<std::unique_ptr<Command>> commands_;
  std::map<std::vector<std::string>, const Command*> byWords_;
  std::size_t longest_ = 0;
};

/// Runs the lines in order and stops at the first failure, which it writes to `err` as
/// "<script>:<line>: <command>: <what was found>". Also stops, without failing, once the
/// game has asked to quit. Returns 0 when every command passed, else 1.
int RunScenario(const std::string& scriptName, const std::vector<ScenarioLine>& lines,
                const ScenarioRegistry& registry, ScenarioContext& context, std::ostream& err);

}  // namespace game::app
