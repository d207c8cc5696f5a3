// The language's own commands: the device, the saved state, scenes, time, the
// log and quitting.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/comparison.h"
#include "app/parse_number.h"
#include "app/scenario_commands.h"
#include "platform/core/application.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/prefs_store.h"

namespace game::app {
namespace {

/// The process's resident memory in megabytes (Linux), or -1 when unknown.
double ResidentMegabytes() {
  // The first two fields of statm are the total and the resident size, both in pages, so the
  // second is multiplied by the page size: 25600 pages of 4096 bytes come out as 100 MB.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = -1;
  // A file that can't be opened fails this read just as malformed text does, so both end in -1.
  if (!(statm >> pages >> resident)) return -1.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

using platform::PrefsStore;
using Type = PrefsStore::Entry::Type;

/// Real seconds of frozen game time after which `wait` gives up.
constexpr double kFrozenWaitLimit = 10.0;

// Dumping as JSON adds the quotes and escapes inner quotes, backslashes and line breaks, so a
// message stays on one line. The text must be valid UTF-8, or dump() throws.
std::string Quote(const std::string& text) { return nlohmann::json(text).dump(); }

// Returns a copy of the entry, so the caller can go on using it whatever happens to the store. An
// absent key gives nothing without a walk through the entries.
std::optional<PrefsStore::Entry> FindEntry(const std::string& key) {
  if (!PrefsStore::HasKey(key)) return std::nullopt;
  for (PrefsStore::Entry& entry : PrefsStore::Entries()) {
    if (entry.key == key) return entry;
  }
  return std::nullopt;
}

// The words match those in the `prefs set` and `expect prefs` commands, so a failure message names
// the type as a script would write it.
const char* TypeName(Type type) {
  switch (type) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  // The switch covers the three types; this return only serves a value outside them.
  return "int";
}

// The value as failure messages show it. Strings are quoted, which keeps an empty one or one
// ending in a space visible; numbers stay bare.
std::string ValueText(const PrefsStore::Entry& entry) {
  switch (entry.type) {
    case Type::Int:
      return std::to_string(entry.i);
    case Type::Float:
      return platform::FormatFloat(entry.f);
    case Type::String:
      return Quote(entry.s);
  }
  return {};
}

// Keeps numbers as JSON numbers and strings as JSON strings, so the int 5 and the string "5" can
// be told apart in the output.
nlohmann::json ValueJson(const PrefsStore::Entry& entry) {
  switch (entry.type) {
    case Type::Int:
      return entry.i;
    case Type::Float: {
      // The shortest text of the float reads back as the number a person wrote.
      auto shortest = ParseNumber(platform::FormatFloat(entry.f));
      // Widening the float directly would print 0.1 as 0.10000000149011612; going through its text
      // gives 0.1. Text that ParseNumber refuses is put out as a JSON string instead.
      if (shortest) return *shortest;
      return platform::FormatFloat(entry.f);
    }
    case Type::String:
      return entry.s;
  }
  return nullptr;
}

// Writes one line of JSON such as {"prefs":{"coins":5}}. The JSON object sorts its keys, so the
// output doesn't depend on the store's order, and an empty store prints an empty object.
void PrintPrefs(ScenarioContext& ctx) {
  if (!ctx.ArgCount(0)) return;
  nlohmann::json prefs = nlohmann::json::object();
  for (const PrefsStore::Entry& entry : PrefsStore::Entries()) prefs[entry.key] = ValueJson(entry);
  ctx.out() << nlohmann::json{{"prefs", prefs}}.dump() << "\n";
}

// expect prefs int|float|string KEY OP VALUE
void ExpectPrefs(ScenarioContext& ctx, Type type) {
  // The three arguments are read by position below, so the count has to be settled first.
  if (!ctx.ArgCount(3)) return;
  const std::string& key = ctx.args()[0];
  const std::string& op = ctx.args()[1];
  const std::string& text = ctx.args()[2];
  // Strings can only be equal or different here; an ordering operator on one is refused instead of
  // being compared.
  if (!IsComparison(op) || (type == Type::String && op != "==" && op != "!=")) {
    ctx.Fail("\"" + op + "\" is not a comparison here; use " +
             (type == Type::String ? std::string("== or !=") : "==, !=, <, <=, > or >="));
    return;
  }
  // The lookup may come back empty. That is reported only after VALUE has been parsed, so a
  // malformed number is named before an absent key.
  std::optional<PrefsStore::Entry> entry = FindEntry(key);
  bool holds = false;
  if (type == Type::Int) {
    auto wanted = ParseInteger<int>(text);
    if (!wanted) return ctx.Fail("\"" + text + "\" is not a whole number");
    // An absent key or one of another type never holds, not even for !=: `expect prefs int coins
    // != 5` fails when coins is absent.
    holds = entry && entry->type == type && Compare(entry->i, op, *wanted);
  } else if (type == Type::Float) {
    auto wanted = ParseNumber(text);
    if (!wanted) return ctx.Fail("\"" + text + "\" is not a number");
    // The wanted number is narrowed to float because the store holds floats. As a double, 0.1
    // would differ from the stored 0.1f and `== 0.1` could not hold.
    holds = entry && entry->type == type && Compare(entry->f, op, static_cast<float>(*wanted));
  } else {
    holds = entry && entry->type == type && Compare(entry->s, op, text);
  }
  if (holds) return;
  // The checks below read through entry, so absence has to be ruled out first.
  if (!entry) return ctx.Fail(key + " is absent");
  if (entry->type != type) {
    // Picks the article for the type name: "coins holds an int: 5", but "coins holds a float:
    // 0.5".
    const char* article = entry->type == Type::Int ? " holds an " : " holds a ";
    return ctx.Fail(key + article + TypeName(entry->type) + ": " + ValueText(*entry));
  }
  ctx.Fail("found " + ValueText(*entry));
}

// "timeout S" at args[index]; the seconds, or nothing after a failure.
std::optional<double> TimeoutArg(ScenarioContext& ctx, std::size_t index) {
  // The count is checked before args()[index] is read, and the || stops there when it is short.
  // For "scene NAME timeout S" the index is 1, so three arguments are needed.
  if (!ctx.ArgCount(index + 2) || ctx.args()[index] != "timeout") {
    ctx.Fail("expected: " + ctx.usage());
    return std::nullopt;
  }
  auto seconds = ctx.NumberArg(index + 1);
  // Zero is accepted. When NumberArg gives nothing, this test is skipped and the empty result goes
  // back to the caller.
  if (seconds && *seconds < 0.0) {
    ctx.Fail("the timeout can't be negative");
    return std::nullopt;
  }
  return seconds;
}

// Shared by `wait` and `wait-real`. An empty result means the command must stop without waiting;
// zero is a valid wait.
std::optional<double> SecondsArg(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return std::nullopt;
  auto seconds = ctx.NumberArg(0);
  if (seconds && *seconds < 0.0) {
    ctx.Fail("the seconds can't be negative");
    return std::nullopt;
  }
  return seconds;
}

// Joins the catalogue's names with commas for the message of a failed `load`; an empty catalogue
// reads as "none".
std::string SceneList() {
  std::string names;
  for (const auto& entry : platform::SceneCatalog::Entries()) {
    names += names.empty() ? "" : ", ";
    names += entry.name;
  }
  return names.empty() ? "none" : names;
}

// Asks the scene manager afresh on each call, so a condition that calls it on every check sees a
// scene change as soon as it happens.
std::string ActiveSceneName() { return platform::SceneManager::GetActiveScene().name(); }

// Steps until `seconds` of game time have passed. A frozen clock (time scale 0)
// would never get there, so the wait gives up rather than hang the run.
void WaitGameTime(ScenarioContext& ctx, double seconds) {
  auto& engine = platform::Engine::Get();
  // The small allowance absorbs rounding in the summed frame times: ten steps of 0.1 add up to
  // just under 1.0 in a double, which would otherwise cost one more frame.
  const double target = platform::Time::time + seconds - platform::kTimeEpsilon;
  const double startReal = platform::Time::unscaledTime;
  // The real time at which game time last advanced. It starts at the beginning of the wait, so a
  // clock that is frozen from the outset is noticed too.
  double lastMoved = startReal;
  // Quitting ends the wait early and without a failure.
  while (platform::Time::time < target && !ScenarioContext::quitting()) {
    double now = platform::Time::unscaledTime;
    // Counts only the current standstill, since lastMoved is renewed whenever game time advances.
    // Several short pauses in one wait don't add up.
    if (now - lastMoved >= kFrozenWaitLimit) {
      return ctx.Fail("game time stood still for " + platform::FormatFloat(kFrozenWaitLimit) +
                      " s of real time (time scale " +
                      platform::FormatFloat(platform::Time::timeScale) +
                      "); use wait-real to wait through a pause");
    }
    // Catches a clock that creeps and so never looks frozen. The limit is 1000 times the wait, but
    // at least 10 s: `wait 2` at time scale 0.0005 would need 4000 s and is given up at 2000.
    if (now - startReal >= std::max(seconds * 1000.0, kFrozenWaitLimit)) {
      return ctx.Fail("game time runs too slowly (time scale " +
                      platform::FormatFloat(platform::Time::timeScale) + ")");
    }
    // Game time is sampled around the step, because the step itself decides whether the clock
    // moved.
    double before = platform::Time::time;
    engine.Step(ctx.frameTime());
    if (platform::Time::time > before) lastMoved = platform::Time::unscaledTime;
  }
}

}  // namespace

// Each command is added with its words, its usage line and its handler. The handlers capture
// nothing: they work on ctx and on the platform's shared static state, so what one command changes
// is seen by those after it.
void RegisterCoreCommands(ScenarioRegistry& registry) {
  // ---- the device
  registry.Add("device memory", "device memory N", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    auto mb = ctx.IntArg(0);
    if (!mb) return;
    // Zero and negative sizes are refused before the device is touched.
    if (*mb <= 0) return ctx.Fail("the memory must be above 0 MB");
    platform::Device::OverrideMemoryMB(*mb);
  });
  registry.Add("device network", "device network on|off", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    const std::string& state = ctx.args()[0];
    // Without this check a misspelt word would count as "off" in the assignment below.
    if (state != "on" && state != "off") return ctx.Fail("expected: " + ctx.usage());
    platform::Device::networkReachable = state == "on";
  });

  // ---- the saved state
  registry.Add("prefs clear", "prefs clear", [](ScenarioContext& ctx) {
    // Clears only when no argument follows, so `prefs clear coins` doesn't wipe the whole store.
    if (ctx.ArgCount(0)) PrefsStore::DeleteAll();
  });
  registry.Add("prefs set int", "prefs set int KEY VALUE", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(2)) return;
    // A value that isn't an int stores nothing and leaves the key as it was.
    if (auto value = ctx.IntArg(1)) PrefsStore::SetInt(ctx.args()[0], *value);
  });
  registry.Add("prefs set float", "prefs set float KEY VALUE", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(2)) return;
    // The number is narrowed to float, the same width that `expect prefs float` narrows its wanted
    // value to.
    if (auto value = ctx.NumberArg(1))
      PrefsStore::SetFloat(ctx.args()[0], static_cast<float>(*value));
  });
  registry.Add("prefs set string", "prefs set string KEY VALUE", [](ScenarioContext& ctx) {
    if (ctx.ArgCount(2)) PrefsStore::SetString(ctx.args()[0], ctx.args()[1]);
  });
  registry.Add("prefs flush", "prefs flush", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    // A failed write fails the command and names the file.
    if (!PrefsStore::Save()) {
      ctx.Fail("the saved state could not be written to " + PrefsStore::FilePath().string());
    }
  });
  registry.Add("prefs reload", "prefs reload", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    // The path is taken while the store is still open, because both the reopening and the failure
    // message need it.
    std::filesystem::path file = PrefsStore::FilePath();
    if (file.empty()) return ctx.Fail("the saved state has no file to reload");
    PrefsStore::Close();
    // Open takes the folder, not the file, hence the parent path.
    if (!PrefsStore::Open(file.parent_path())) {
      ctx.Fail("the saved state could not be read back from " + file.string());
    }
  });
  // Both spellings run the same handler.
  registry.Add("prefs print", "prefs print", PrintPrefs);
  registry.Add("print prefs", "print prefs", PrintPrefs);
  registry.Add("expect prefs int", "expect prefs int KEY ==|!=|<|<=|>|>= VALUE",
               [](ScenarioContext& ctx) { ExpectPrefs(ctx, Type::Int); });
  registry.Add("expect prefs float", "expect prefs float KEY ==|!=|<|<=|>|>= VALUE",
               [](ScenarioContext& ctx) { ExpectPrefs(ctx, Type::Float); });
  registry.Add("expect prefs string", "expect prefs string KEY ==|!= VALUE",
               [](ScenarioContext& ctx) { ExpectPrefs(ctx, Type::String); });
  registry.Add("expect prefs absent", "expect prefs absent KEY", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    // An entry of any type fails this check, and the message shows its type and value.
    if (auto entry = FindEntry(ctx.args()[0])) {
      ctx.Fail("found the " + std::string(TypeName(entry->type)) + " " + ValueText(*entry));
    }
  });
  registry.Add("expect prefs present", "expect prefs present KEY", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    if (!PrefsStore::HasKey(ctx.args()[0])) ctx.Fail(ctx.args()[0] + " is absent");
  });

  // ---- scenes
  registry.Add("load", "load NAME", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    const std::string& name = ctx.args()[0];
    // The name is checked before loading, so a misspelt one fails with the list of scenes and
    // leaves the current scene in place.
    if (platform::SceneCatalog::IndexOf(name) < 0) {
      return ctx.Fail("no scene is called " + Quote(name) + "; the scenes are " + SceneList());
    }
    platform::SceneManager::LoadScene(name);
    // One frame runs before the active scene is compared, which gives the load a chance to take
    // effect.
    ctx.StepFrames(1);
    // A run that is quitting may never reach the new scene, so that case isn't a failure.
    if (ActiveSceneName() != name && !ScenarioContext::quitting()) {
      ctx.Fail("the active scene is " + ActiveSceneName());
    }
  });
  registry.Add("expect scene", "expect scene NAME", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    if (ActiveSceneName() != ctx.args()[0]) ctx.Fail("the active scene is " + ActiveSceneName());
  });
  registry.Add("wait-until scene", "wait-until scene NAME timeout S", [](ScenarioContext& ctx) {
    // NAME comes first, so the word "timeout" is looked for at index 1. Success also proves that
    // there are three arguments, which makes reading args()[0] below valid.
    auto timeout = TimeoutArg(ctx, 1);
    if (!timeout) return;
    std::string name = ctx.args()[0];
    // The message is a function, so it names the scene that is active when the time runs out, not
    // the one at the start.
    ctx.WaitUntil([&] { return ActiveSceneName() == name; }, *timeout,
                  [&] {
                    return "after " + platform::FormatFloat(static_cast<float>(*timeout)) +
                           " s the active scene is " + ActiveSceneName();
                  });
  });

  // ---- time
  registry.Add("wait", "wait SECONDS", [](ScenarioContext& ctx) {
    // Waits in game time, so the time scale matters: at 0.5, `wait 2` takes about 4 real seconds.
    if (auto seconds = SecondsArg(ctx)) WaitGameTime(ctx, *seconds);
  });
  registry.Add("wait-real", "wait-real SECONDS", [](ScenarioContext& ctx) {
    // Doesn't go through WaitGameTime, so a time scale of 0 doesn't make it give up.
    if (auto seconds = SecondsArg(ctx)) ctx.StepFor(*seconds);
  });
  registry.Add("frames", "frames N", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    auto frames = ctx.IntArg(0);
    if (!frames) return;
    if (*frames < 0) return ctx.Fail("the frame count can't be negative");
    ctx.StepFrames(*frames);
  });
  registry.Add("timescale", "timescale X", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    auto scale = ctx.NumberArg(0);
    if (!scale) return;
    // Zero is allowed and freezes game time; a later `wait` of more than zero seconds then fails
    // after 10 real seconds unless something sets the clock going again.
    if (*scale < 0.0) return ctx.Fail("the time scale can't be negative");
    platform::Time::timeScale = static_cast<float>(*scale);
  });
  registry.Add("seed", "seed N", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    // Parsed as an unsigned 64-bit number and not through IntArg, so seeds beyond the range of an
    // int work.
    auto seed = ParseInteger<std::uint64_t>(ctx.args()[0]);
    if (!seed) return ctx.Fail("\"" + ctx.args()[0] + "\" is not a whole number of 0 or more");
    platform::Random::InitState(*seed);
  });

  // ---- the log
  registry.Add("expect log", "expect log \"TEXT\"", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    if (!platform::Log::Contains(ctx.args()[0])) {
      ctx.Fail("no log line contains it (" + std::to_string(platform::Log::Captured().size()) +
               " lines logged)");
    }
  });
  registry.Add("expect no-log", "expect no-log \"TEXT\"", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    for (const auto& line : platform::Log::Captured()) {
      // Any line that holds TEXT as a substring fails the check, and the first such line is shown.
      if (line.text.find(ctx.args()[0]) != std::string::npos) {
        return ctx.Fail("found the line " + Quote(line.text));
      }
    }
    // The log keeps its latest lines only: the ones it let go can't be vouched for.
    if (std::size_t dropped = platform::Log::droppedCount()) {
      ctx.Fail("the log let go of " + std::to_string(dropped) +
               (dropped == 1 ? " earlier line" : " earlier lines") +
               "; log clear before the part to check");
    }
  });
  registry.Add("wait-until log", "wait-until log \"TEXT\" timeout S", [](ScenarioContext& ctx) {
    auto timeout = TimeoutArg(ctx, 1);
    if (!timeout) return;
    std::string text = ctx.args()[0];
    // Unlike the scene wait, the message is a ready string, since nothing in it changes while
    // waiting.
    ctx.WaitUntil([&] { return platform::Log::Contains(text); }, *timeout,
                  "no log line contained it within " +
                      platform::FormatFloat(static_cast<float>(*timeout)) + " s");
  });
  registry.Add("print log", "print log", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    nlohmann::json lines = nlohmann::json::array();
    for (const auto& line : platform::Log::Captured()) {
      // Each line becomes an object with its level's name and its text, in the order of the
      // capture.
      lines.push_back({{"level", platform::Log::LevelName(line.level)}, {"text", line.text}});
    }
    ctx.out() << nlohmann::json{{"log", lines}}.dump() << "\n";
  });

  registry.Add("log clear", "log clear", [](ScenarioContext& ctx) {
    // Forgets the lines so far, so a later `expect no-log` vouches only for what follows.
    if (ctx.ArgCount(0)) platform::Log::ClearCapture();
  });

  // ---- the process
  registry.Add("print memory", "print memory", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    // Where the size can't be read, residentMB is -1 and the command still succeeds.
    ctx.out() << nlohmann::json{{"memory", {{"residentMB", ResidentMegabytes()}}}}.dump() << "\n";
  });

  // ---- the app
  registry.Add("quit", "quit", [](ScenarioContext& ctx) {
    // Waits such as the one in WaitGameTime stop once quitting() is true.
    if (ctx.ArgCount(0)) platform::Application::Quit();
  });
}

}  // namespace game::app
