/*
 * Feeds argument lists, without a program name, to ParseCommandLine and checks the options or the
 * exact error text. Accepted and rejected inputs each sit in a table walked by one loop, and each
 * row is parsed on its own, so none depends on another. Smaller tests cover help, version and the
 * usage text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game::app {
namespace {

// The predicate lets a row look at just the fields it is about, and `what` names the row when it
// fails.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const Options&)> check;
  const char* what;
};

TEST(CommandLineTest, ReadsEveryOption) {
  const std::vector<GoodCase> cases = {
      {{},
       [](const Options& o) {
         return !o.headless && o.scene.empty() && !o.frames && o.dt == 1.0f / 60.0f &&
                o.seed == 0 && !o.memoryMB && o.dataDir.empty() && !o.fresh;
       },
       "defaults"},
      {{"--headless", "--scene", "MainMenu", "--frames", "10"},
       [](const Options& o) { return o.headless && o.scene == "MainMenu" && o.frames == 10; },
       "values as the next argument"},
      {{"--headless", "--frames=0", "--dt=0.02", "--seed=18446744073709551615"},
       [](const Options& o) {
         // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value, so reading it
         // through a signed or floating type would fail here. The dt comparison is exact: the text
         // must give the same float as the literal.
         return o.frames == 0 && o.dt == 0.02f && o.seed == 18446744073709551615ULL;
       },
       "values after ="},
      {{"--headless", "--memory-mb", "1536", "--data-dir", "/tmp/k d", "--fresh"},
       [](const Options& o) { return o.memoryMB == 1536 && o.dataDir == "/tmp/k d" && o.fresh; },
       "memory, data folder and fresh"},
      {{"--headless", "--script", "a.scn"},
       [](const Options& o) { return o.script == "a.scn"; },
       "script"},
      {{"--width", "800", "--height", "600", "--fullscreen", "--screenshot", "shot.png"},
       [](const Options& o) {
         // These options come without --headless because a screenshot needs the window. The last
         // term checks that the frame-time overlay isn't switched on along with them.
         return o.width == 800 && o.height == 600 && o.fullscreen && o.screenshot == "shot.png" &&
                !o.frameTimes;
       },
       "window options"},
      {{"--frame-times"}, [](const Options& o) { return o.frameTimes; }, "frame-time overlay"},
      {{"--scene", "A", "--scene", "B"},
       [](const Options& o) { return o.scene == "B"; },
       "the last of a repeated option wins"},
  };
  for (const GoodCase& c : cases) {
    ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_TRUE(parsed.ok()) << c.what << ": " << parsed.error;
    EXPECT_TRUE(c.check(parsed.options)) << c.what;
  }
}

TEST(CommandLineTest, RejectsBadInputWithAClearMessage) {
  // Several rows guard against lenient number parsing. "12abc" must not pass as 12, a seed of "-5"
  // must not wrap to a huge unsigned value, and a width too large for 32 bits gets the same
  // message as a zero would. The combination rows hold values that are fine alone and fail only
  // together.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "--frame-times"}, "--frame-times needs the windowed game"},
      {{"-h"}, "unknown option -h"},
      {{"script.scn"}, "unexpected argument \"script.scn\""},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames", "ten"}, "--frames needs a whole number of 0 or more, not \"ten\""},
      {{"--frames", "-1"}, "--frames needs a whole number of 0 or more, not \"-1\""},
      {{"--frames", "12abc"}, "--frames needs a whole number of 0 or more, not \"12abc\""},
      {{"--memory-mb", "0"}, "--memory-mb needs a whole number above 0, not \"0\""},
      {{"--width", "99999999999"}, "--width needs a whole number above 0, not \"99999999999\""},
      {{"--seed", "-5"}, "--seed needs a whole number of 0 or more, not \"-5\""},
      {{"--dt", "0"}, "--dt needs a number of seconds above 0 and at most 1, not \"0\""},
      {{"--dt", "nan"}, "--dt needs a number of seconds above 0 and at most 1, not \"nan\""},
      {{"--dt", "2"}, "--dt needs a number of seconds above 0 and at most 1, not \"2\""},
      {{"--scene="}, "--scene needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--script", "a.scn"}, "--script needs --headless"},
      {{"--headless", "--script", "a.scn", "--frames", "5"},
       "--frames and --script can't be combined: a script steps frames itself (frames N)"},
      {{"--headless", "--screenshot", "a.png"},
       "--screenshot needs the windowed game: a headless run draws nothing"},
  };
  for (const auto& [args, message] : cases) {
    ParsedCommandLine parsed = ParseCommandLine(args);
    // The whole message is compared, so a change of wording has to be made in the table too.
    // front() needs each row to hold at least one argument.
    EXPECT_EQ(parsed.error, message) << args.front();
  }
}

TEST(CommandLineTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  // --script without --headless is an error in the table above, yet the version flag must still be
  // set.
  EXPECT_TRUE(ParseCommandLine({"--script", "x", "--version"}).options.version);
}

TEST(CommandLineTest, UsageListsEveryOption) {
  std::string usage = UsageText();
  // The value names are part of the searched text, so an option listed without its placeholder
  // fails.
  for (const char* option :
       {"--headless", "--scene NAME", "--frames N", "--dt S", "--seed N", "--memory-mb N",
        "--data-dir DIR", "--fresh", "--script FILE", "--width W", "--height H", "--fullscreen",
        "--screenshot FILE", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace game::app
