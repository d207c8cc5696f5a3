/*
 * Tests the scenario language from text to execution, using small stand-alone commands. Parsing
 * turns the source into numbered lines of words, the registry picks the command whose name matches
 * the most leading words, and the runner executes line by line until a failure or a quit. The run
 * tests register commands that record their calls in a shared list, so a test can see which lines
 * were reached as well as what was reported.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace game::app {
namespace {

using Words = std::vector<std::string>;

TEST(ScenarioParseTest, SplitsWordsQuotesAndComments) {
  // `words` is what a command receives, with quotes and escapes resolved; `text` is the line as
  // written, without outer blanks and comment, as error messages quote it.
  struct Case {
    const char* line;
    Words words;
    const char* text;
  };
  // Note the edges: a tab inside the line survives in `text`, `#` starts a comment even when glued
  // to a word but not inside quotes, `""` is a real empty word, and a trailing carriage return
  // counts as blank.
  const std::vector<Case> cases = {
      {"prefs set int coins 1500",
       {"prefs", "set", "int", "coins", "1500"},
       "prefs set int coins 1500"},
      {"  wait\t2.5   ", {"wait", "2.5"}, "wait\t2.5"},
      {"expect log \"Mission passengers loaded\"",
       {"expect", "log", "Mission passengers loaded"},
       "expect log \"Mission passengers loaded\""},
      {"frames 10 # ten frames", {"frames", "10"}, "frames 10"},
      {"frames 10# glued comment", {"frames", "10"}, "frames 10"},
      {"prefs set string k \"# not a comment\"",
       {"prefs", "set", "string", "k", "# not a comment"},
       "prefs set string k \"# not a comment\""},
      {R"(say "a \"quoted\" word" "back\\slash")",
       {"say", "a \"quoted\" word", "back\\slash"},
       R"(say "a \"quoted\" word" "back\\slash")"},
      {"expect text X == \"\"", {"expect", "text", "X", "==", ""}, "expect text X == \"\""},
      {"quit\r", {"quit"}, "quit"},
  };
  for (const Case& c : cases) {
    ParsedScenario parsed = ParseScenario(c.line);
    ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
    // Has to stop the test on failure, because lines[0] is read next.
    ASSERT_EQ(parsed.lines.size(), 1u) << c.line;
    EXPECT_EQ(parsed.lines[0].words, c.words) << c.line;
    EXPECT_EQ(parsed.lines[0].text, c.text) << c.line;
  }
}

TEST(ScenarioParseTest, KeepsLineNumbersAcrossBlankAndCommentLines) {
  ParsedScenario parsed = ParseScenario("# a script\n\nload MainMenu\n   \n  # more\nwait 1\n");
  ASSERT_TRUE(parsed.ok());
  ASSERT_EQ(parsed.lines.size(), 2u);
  EXPECT_EQ(parsed.lines[0].number, 3);
  EXPECT_EQ(parsed.lines[1].number, 6);
}

TEST(ScenarioParseTest, ReportsTheFirstMalformedLine) {
  const std::vector<std::tuple<const char*, int, const char*>> cases = {
      {"wait 1\nexpect log \"open", 2, "a quote is not closed"},
      {"expect log \"ends in a backslash\\", 1, "a quote is not closed"},
      {"frames 1\nframes 2\nprint \"a\\n\"", 3,
       "unknown escape \\n in quotes (only \\\" and \\\\)"},
      {"expect log ab\"cd\"", 1, "a quote inside a word; put the whole word in quotes"},
      {"expect log \"ab\"cd", 1, "text right after a closing quote; leave a space"},
  };
  for (const auto& [source, line, message] : cases) {
    ParsedScenario parsed = ParseScenario(source);
    EXPECT_FALSE(parsed.ok()) << source;
    EXPECT_EQ(parsed.errorLine, line) << source;
    EXPECT_EQ(parsed.error, message) << source;
    // One bad line rejects the whole script: the third case has two good lines before the bad one
    // and still returns none, so nothing can run half-way.
    EXPECT_TRUE(parsed.lines.empty()) << source;
  }
}

TEST(ScenarioRegistryTest, TheLongestMatchWins) {
  ScenarioRegistry registry;
  registry.Add("expect", "expect X", [](ScenarioContext&) {});
  registry.Add("expect text", "expect text PATH == TEXT", [](ScenarioContext&) {});
  // The extra blanks in the name are reduced to single ones, and an empty usage falls back to that
  // name, as the lookups below confirm.
  registry.Add("expect  text   active", "", [](ScenarioContext&) {});

  EXPECT_EQ(registry.Find({"expect", "text", "Canvas/Title", "==", "Hi"})->name, "expect text");
  EXPECT_EQ(registry.Find({"expect", "text", "active"})->name, "expect text active");
  // Matching goes by whole words, so `textual` does not select `expect text` and the shorter
  // `expect` wins.
  EXPECT_EQ(registry.Find({"expect", "textual"})->name, "expect");
  EXPECT_EQ(registry.Find({"expect"})->name, "expect");
  EXPECT_EQ(registry.Find({"frames", "1"}), nullptr);
  EXPECT_EQ(registry.Find({"expect text"}), nullptr) << "a quoted word is not two words";
  EXPECT_EQ(registry.Find({"expect", "text", "active"})->usage, "expect text active");

  // A duplicate or blank name throws at registration, so one command can't silently replace
  // another.
  EXPECT_THROW(registry.Add("expect text", "", [](ScenarioContext&) {}), std::invalid_argument);
  EXPECT_THROW(registry.Add("  ", "", [](ScenarioContext&) {}), std::invalid_argument);
}

class ScenarioRunTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // ArgCount and IntArg record the failure themselves, so the command simply returns. The step
    // is noted after its argument is accepted, so `step two` leaves no entry.
    registry.Add("step", "step N", [this](ScenarioContext& ctx) {
      if (!ctx.ArgCount(1)) return;
      if (auto n = ctx.IntArg(0)) {
        seen.push_back("step " + ctx.args()[0]);
        ctx.StepFrames(*n);
      }
    });
    // Notes the call before looking at the argument, so a failing check appears in `seen` too.
    registry.Add("check", "check WORD", [this](ScenarioContext& ctx) {
      seen.push_back("check");
      if (ctx.ArgCount(1) && ctx.args()[0] != "ok") ctx.Fail("found " + ctx.args()[0]);
    });
    registry.Add("throw", "throw", [](ScenarioContext&) { throw std::runtime_error("boom"); });
    registry.Add("game-quits", "game-quits",
                 [](ScenarioContext&) { platform::Application::Quit(); });
  }

  // Unlike the output, errors pile up over several calls; a test that runs more than one script
  // clears `err` itself.
  int Run(const std::string& source) {
    ParsedScenario parsed = ParseScenario(source);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScenarioContext context(out, frameTime);
    return RunScenario("test.scn", parsed.lines, registry, context, err);
  }

  ScenarioRegistry registry;
  std::vector<std::string> seen;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScenarioRunTest, StopsAtTheFirstFailureNamingFileLineAndCommand) {
  EXPECT_EQ(Run("step 2\ncheck ok\n\ncheck   bad  # why\nstep 5\n"), 1);
  EXPECT_EQ(err.str(), "test.scn:4: check   bad: found bad\n");
  // The second `check` is the one that failed, and `step 5` never ran, which the frame count of 2
  // confirms.
  EXPECT_EQ(seen, (Words{"step 2", "check", "check"}));
  EXPECT_EQ(platform::Time::frameCount, 2);
}

TEST_F(ScenarioRunTest, ScriptErrorsAreFailuresToo) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"step 1\nstpe 2", "test.scn:2: stpe 2: unknown command\n"},
      {"check", "test.scn:1: check: expected: check WORD\n"},
      {"step two", "test.scn:1: step two: \"two\" is not a whole number\n"},
      {"throw", "test.scn:1: throw: the command failed: boom\n"},
  };
  for (const auto& [source, message] : cases) {
    err.str("");
    EXPECT_EQ(Run(source), 1) << source;
    EXPECT_EQ(err.str(), message) << source;
  }
}

TEST_F(ScenarioRunTest, UnknownCommandsSuggestThoseOfTheSameFirstWord) {
  registry.Add("expect prefs int", "expect prefs int KEY == VALUE", [](ScenarioContext&) {});
  registry.Add("expect scene", "expect scene NAME", [](ScenarioContext&) {});
  // The suggestions share the first word `expect`; the fixture's own commands, such as `step`, are
  // left out.
  EXPECT_EQ(Run("expect prefs bool coins == 1"), 1);
  EXPECT_EQ(err.str(),
            "test.scn:1: expect prefs bool coins == 1: unknown command (did you mean: "
            "expect prefs int KEY == VALUE; expect scene NAME)\n");
}

TEST_F(ScenarioRunTest, AGameThatQuitsEndsTheRunAndSaysWhatWasSkipped) {
  // Quitting counts as success, status 0, even though the skipped `check bad` would have failed;
  // the message counts the two commands left.
  EXPECT_EQ(Run("step 1\ngame-quits\nstep 3\ncheck bad\n"), 0);
  EXPECT_EQ(seen, (Words{"step 1"}));
  EXPECT_EQ(err.str(), "test.scn:2: the game quit; 2 more command(s) were not run\n");
}

TEST_F(ScenarioRunTest, WaitUntilStepsUntilThePredicateOrTheTimeout) {
  ScenarioContext context(out, frameTime);
  // The predicate is looked at between frames, so the wait ends exactly at frame 5, long before
  // its timeout.
  EXPECT_TRUE(context.WaitUntil([] { return platform::Time::frameCount >= 5; }, 1.0, "five"));
  EXPECT_EQ(platform::Time::frameCount, 5);
  EXPECT_FALSE(context.failed());

  platform::Time::timeScale = 0.0f;  // the timeout counts real frame time all the same
  double before = platform::Time::unscaledTime;
  EXPECT_FALSE(context.WaitUntil([] { return false; }, 0.5, "never"));
  EXPECT_NEAR(platform::Time::unscaledTime - before, 0.5, frameTime);
  EXPECT_TRUE(context.failed());
  // The last argument of WaitUntil becomes the failure text when time runs out.
  EXPECT_EQ(context.failure(), "never");
}

}  // namespace
}  // namespace game::app
