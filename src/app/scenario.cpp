/*
 * Turns script text into lines of words and runs them one by one against the engine. ParseScenario
 * reads the whole source first, and a bad line leaves it with no commands at all. RunScenario then
 * finds each line's command in the registry, loads the line into the shared ScenarioContext with
 * Begin and calls the handler, which reads its arguments and steps frames through that context.
 * Fail and thrown exceptions both end in the context's failed flag, which is checked after each
 * handler and never cleared, so a context that has failed can't serve another run.
 */
#include "app/scenario.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/parse_number.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace game::app {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// Runs of blanks count as one separator and outer blanks vanish, so a name spaced differently
// still gives the same key in byWords_.
std::vector<std::string> SplitName(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (IsSpace(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

// Reads one line into words; returns an error text, empty when the line is good.
std::string ParseLine(std::string_view line, ScenarioLine& out) {
  // Between is outside any word, Bare inside an unquoted one, Quoted inside quotes. The line `say
  // "a # b" # note` gives the words `say` and `a # b`, because # is plain text while Quoted. A
  // pair of quotes with nothing between them still gives a word, an empty one.
  enum class State { Between, Bare, Quoted };
  State state = State::Between;
  std::string word;
  std::size_t end = line.size();  // where the command's text stops (a comment or the end)
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    switch (state) {
      case State::Between:
        if (IsSpace(c)) continue;
        if (c == '#') {
          end = i;
          // Ends the loop, since the rest of the line is comment.
          i = line.size();
        } else if (c == '"') {
          state = State::Quoted;
        } else {
          word += c;
          state = State::Bare;
        }
        break;
      case State::Bare:
        if (IsSpace(c) || c == '#') {
          out.words.push_back(std::move(word));
          // A moved-from string has an unspecified value, so it is cleared before the next word is
          // built in it.
          word.clear();
          state = State::Between;
          if (c == '#') {
            end = i;
            i = line.size();
          }
        } else if (c == '"') {
          return "a quote inside a word; put the whole word in quotes";
        } else {
          word += c;
        }
        break;
      case State::Quoted:
        if (c == '\\') {
          if (i + 1 >= line.size()) return "a quote is not closed";
          // Takes the escaped character in the same step, so \" adds a quote to the word instead
          // of closing it.
          char next = line[++i];
          if (next != '"' && next != '\\') {
            return std::string("unknown escape \\") + next + " in quotes (only \\\" and \\\\)";
          }
          word += next;
        } else if (c == '"') {
          // Without this check `"ab"cd` would silently become two words. A comment may follow the
          // quote directly.
          if (i + 1 < line.size() && !IsSpace(line[i + 1]) && line[i + 1] != '#') {
            return "text right after a closing quote; leave a space";
          }
          out.words.push_back(std::move(word));
          word.clear();
          state = State::Between;
        } else {
          word += c;
        }
        break;
    }
  }
  if (state == State::Quoted) return "a quote is not closed";
  // A bare word that reaches the end of the line has met no blank to store it.
  if (state == State::Bare) out.words.push_back(std::move(word));
  out.text = Trim(line.substr(0, end));
  return {};
}

}  // namespace

ParsedScenario ParseScenario(std::string_view source) {
  ParsedScenario parsed;
  int number = 0;
  std::size_t start = 0;
  // The bound includes source.size(), so an empty source or the piece after a final newline is
  // read as one blank line. Blank and comment lines are counted but not stored, which keeps the
  // numbers in step with the script.
  while (start <= source.size()) {
    std::size_t newline = source.find('\n', start);
    std::size_t stop = newline == std::string_view::npos ? source.size() : newline;
    std::string_view text = source.substr(start, stop - start);
    // Scripts with CRLF line endings would otherwise carry the \r into the last word.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    ++number;
    ScenarioLine line;
    line.number = number;
    if (std::string error = ParseLine(text, line); !error.empty()) {
      parsed.errorLine = number;
      parsed.error = error;
      parsed.lines.clear();
      return parsed;
    }
    if (!line.words.empty()) parsed.lines.push_back(std::move(line));
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return parsed;
}

// ---------------------------------------------------------------- context

ScenarioContext::ScenarioContext(std::ostream& out, float frameTime)
    : out_(out), frameTime_(frameTime) {}

// commandWords must not exceed the line's word count; Find ensures that by matching only words the
// line has. For `expect text Play` and a two-word command, args_ becomes just `Play`.
void ScenarioContext::Begin(const ScenarioLine& line, std::size_t commandWords,
                            const std::string& usage) {
  line_ = line;
  args_.assign(line.words.begin() + static_cast<std::ptrdiff_t>(commandWords), line.words.end());
  usage_ = usage;
}

bool ScenarioContext::quitting() { return platform::Application::quitRequested; }

void ScenarioContext::StepFrames(int n) {
  auto& engine = platform::Engine::Get();
  for (int i = 0; i < n && !quitting(); ++i) engine.Step(frameTime_);
}

void ScenarioContext::StepFor(double seconds) {
  auto& engine = platform::Engine::Get();
  // Taking kTimeEpsilon off the target keeps a sum of frame times that lands a rounding error
  // short of it from costing one more frame. Zero seconds steps nothing.
  double end = platform::Time::unscaledTime + seconds - platform::kTimeEpsilon;
  while (platform::Time::unscaledTime < end && !quitting()) engine.Step(frameTime_);
}

bool ScenarioContext::WaitUntil(const std::function<bool()>& pred, double timeoutSeconds,
                                const std::string& what) {
  return WaitUntil(pred, timeoutSeconds, [&what] { return what; });
}

bool ScenarioContext::WaitUntil(const std::function<bool()>& pred, double timeoutSeconds,
                                const std::function<std::string()>& describe) {
  auto& engine = platform::Engine::Get();
  double end = platform::Time::unscaledTime + timeoutSeconds - platform::kTimeEpsilon;
  // The condition is tested before the quit and the timeout, so one that already holds costs no
  // frame, and one met by the last frame still passes. A timeout of 0 tests it once without
  // stepping.
  while (!pred()) {
    if (quitting()) {
      Fail(describe() + " (the game quit first)");
      return false;
    }
    if (platform::Time::unscaledTime >= end) {
      Fail(describe());
      return false;
    }
    engine.Step(frameTime_);
  }
  return true;
}

void ScenarioContext::Fail(const std::string& what) {
  // Keeps the first reason when a handler calls Fail and then throws, which makes RunScenario call
  // Fail again.
  if (failed_) return;
  failed_ = true;
  failure_ = what;
}

bool ScenarioContext::ArgCount(std::size_t least, std::size_t most) {
  if (args_.size() >= least && args_.size() <= most) return true;
  Fail("expected: " + usage_);
  return false;
}

// Fail only records the reason and does not throw, so the handler must check for an empty result
// and return by itself.
std::optional<int> ScenarioContext::IntArg(std::size_t index) {
  if (index >= args_.size()) {
    Fail("expected: " + usage_);
    return std::nullopt;
  }
  auto value = ParseInteger<int>(args_[index]);
  if (!value) Fail("\"" + args_[index] + "\" is not a whole number");
  return value;
}

std::optional<double> ScenarioContext::NumberArg(std::size_t index) {
  if (index >= args_.size()) {
    Fail("expected: " + usage_);
    return std::nullopt;
  }
  auto value = ParseNumber(args_[index]);
  if (!value) Fail("\"" + args_[index] + "\" is not a number");
  return value;
}

// ---------------------------------------------------------------- registry

void ScenarioRegistry::Add(const std::string& name, const std::string& usage,
                           ScenarioHandler handler) {
  std::vector<std::string> words = SplitName(name);
  if (words.empty()) throw std::invalid_argument("a scenario command needs a name");
  if (byWords_.count(words) != 0) {
    throw std::invalid_argument("the scenario command \"" + Join(words, words.size()) +
                                "\" is registered twice");
  }
  // Each command has its own allocation, so the pointers in byWords_ and those handed out by Find
  // stay valid while commands_ grows.
  auto command = std::make_unique<Command>();
  command->words = words;
  command->name = Join(words, words.size());
  command->usage = usage.empty() ? command->name : usage;
  command->handler = std::move(handler);
  longest_ = std::max(longest_, words.size());
  byWords_[words] = command.get();
  commands_.push_back(std::move(command));
}

const ScenarioRegistry::Command* ScenarioRegistry::Find(
    const std::vector<std::string>& words) const {
  // Tries the longest head first. With `expect` and `expect text` both registered, `expect text
  // Play` matches the two-word command, while `expect other` falls back to `expect`. No words at
  // all gives null.
  for (std::size_t n = std::min(longest_, words.size()); n > 0; --n) {
    std::vector<std::string> head(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
    if (auto it = byWords_.find(head); it != byWords_.end()) return it->second;
  }
  return nullptr;
}

// The pointers belong to the registry and must not outlive it.
std::vector<const ScenarioRegistry::Command*> ScenarioRegistry::Commands() const {
  std::vector<const Command*> all;
  all.reserve(commands_.size());
  for (const auto& c : commands_) all.push_back(c.get());
  return all;
}

// ---------------------------------------------------------------- run

namespace {

std::string UnknownCommand(const ScenarioRegistry& registry, const ScenarioLine& line) {
  std::string text = "unknown command";
  std::string similar;
  for (const auto* command : registry.Commands()) {
    // Suggests commands that share the first word. Both front() calls need a word to be there: Add
    // rejects empty names, and ParseScenario drops lines without words.
    if (command->words.front() != line.words.front()) continue;
    similar += similar.empty() ? "" : "; ";
    similar += command->usage;
  }
  if (!similar.empty()) text += " (did you mean: " + similar + ")";
  return text;
}

}  // namespace

int RunScenario(const std::string& scriptName, const std::vector<ScenarioLine>& lines,
                const ScenarioRegistry& registry, ScenarioContext& context, std::ostream& err) {
  auto report = [&](const ScenarioLine& line, const std::string& what) {
    err << scriptName << ":" << line.number << ": " << line.text << ": " << what << "\n";
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScenarioLine& line = lines[i];
    const ScenarioRegistry::Command* command = registry.Find(line.words);
    if (!command) {
      report(line, UnknownCommand(registry, line));
      return 1;
    }
    context.Begin(line, command->words.size(), command->usage);
    try {
      command->handler(context);
    } catch (const std::exception& e) {
      // An exception becomes a failure of this line, so the caller gets a status back and can
      // still end the session.
      context.Fail(std::string("the command failed: ") + e.what());
    } catch (...) {
      context.Fail("the command failed");
    }
    // Checked before the quit, so a command that fails while the game is quitting still fails the
    // run.
    if (context.failed()) {
      report(line, context.failure());
      return 1;
    }
    // A quit during the last command leaves nothing unrun and needs no notice. If the second of
    // five commands quits, i is 1 and the notice counts 5 - 1 - 1 = 3.
    if (ScenarioContext::quitting() && i + 1 < lines.size()) {
      err << scriptName << ":" << line.number << ": the game quit; " << lines.size() - i - 1
          << " more command(s) were not run\n";
      return 0;
    }
  }
  return 0;
}

}  // namespace game::app
