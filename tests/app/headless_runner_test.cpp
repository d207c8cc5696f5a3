/*
 * Runs whole headless sessions from small scripts and checks the exit code, both output streams
 * and the state left behind. RunScript writes the script and points the options at the test's
 * temporary folder, then Run clears the streams and calls RunHeadless. Runs within one test share
 * that folder, so a later run reads what an earlier one saved unless it asks for a fresh start.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/platform.h"
#include "platform/services/prefs_store.h"
#include "support/engine_fixture.h"

namespace game::app {
namespace {

namespace fs = std::filesystem;

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  // The echo setting is shared by the whole process, so TearDown turns it back on for other tests.
  void SetUp() override { platform::Log::SetEcho(false); }
  void TearDown() override { platform::Log::SetEcho(true); }

  /// Writes `source` as a script and runs it headless in this test's data folder.
  int RunScript(const std::string& source, bool fresh = false) {
    fs::path script = temp.path() / "script.scn";
    // The unnamed stream closes at the end of this statement, which puts the text on disk before
    // the runner opens the file.
    std::ofstream(script) << source;
    Options options;
    options.headless = true;
    options.script = script.string();
    options.dataDir = (temp.path() / "data").string();
    options.fresh = fresh;
    return Run(options);
  }
  int Run(const Options& options) {
    out.str("");
    err.str("");
    return RunHeadless(options, out, err);
  }
  std::string ScriptPath() const { return (temp.path() / "script.scn").string(); }

  testing_support::TempDir temp;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(HeadlessRunnerTest, APassingScriptSavesItsStateForTheNextRun) {
  EXPECT_EQ(RunScript("prefs set int coins 1500\n"
                      "prefs set string CompanyName \"Blue Line\"\n"
                      "print prefs\n"),
            0)
      << err.str();
  // CompanyName comes first though it was set second, so the printout doesn't follow the order of
  // setting.
  EXPECT_EQ(out.str(), "{\"prefs\":{\"CompanyName\":\"Blue Line\",\"coins\":1500}}\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(fs::exists(temp.path() / "data" / platform::PrefsStore::kFileName));

  // No flush in the script: quitting commits the saved state.
  EXPECT_EQ(RunScript("expect prefs int coins == 1500\nexpect prefs string CompanyName == "
                      "\"Blue Line\""),
            0)
      << err.str();
  EXPECT_EQ(RunScript("expect prefs absent coins", /*fresh=*/true), 0) << err.str();
}

TEST_F(HeadlessRunnerTest, AFailingExpectationNamesItsLineAndStopsTheScript) {
  EXPECT_EQ(RunScript("prefs set int coins 1500\n"
                      "# the next line is wrong on purpose\n"
                      "expect prefs int coins == 2500\n"
                      "prefs set int coins 9999\n"),
            1);
  // The comment line counts too, which makes the failing line number 3.
  EXPECT_EQ(err.str(), ScriptPath() + ":3: expect prefs int coins == 2500: found 1500\n");
  // Finding 1500 also shows that the failed run still saved what it had set before the failure.
  EXPECT_EQ(RunScript("expect prefs int coins == 1500"), 0) << "the line after the failure ran";
}

TEST_F(HeadlessRunnerTest, ScriptAndOptionErrors) {
  EXPECT_EQ(RunScript("wait 1\nexpect log \"unclosed\n"), 1);
  EXPECT_EQ(err.str(), ScriptPath() + ":2: a quote is not closed\n");

  Options options;
  options.headless = true;
  options.dataDir = (temp.path() / "data").string();
  options.script = (temp.path() / "missing.scn").string();
  // Exit code 2 marks a run that can't be set up, as opposed to 1 for an error within a script.
  EXPECT_EQ(Run(options), 2);
  EXPECT_EQ(err.str(), "kerbside: the script " + options.script + " can't be read\n");

  // Cleared so that the unreadable script can't be the error reported for the next run.
  options.script.clear();
  options.scene = "Garage";
  EXPECT_EQ(Run(options), 2);
  EXPECT_NE(err.str().find("--scene Garage is not a scene of the game"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, StartsInTheSceneAndSetsUpTheRun) {
  fs::path script = temp.path() / "script.scn";
  // The scene is checked before a frame is stepped, so it must already be active when the script
  // begins.
  std::ofstream(script) << "expect scene CareerMode\nframes 1\n";
  Options options;
  options.headless = true;
  options.scene = "CareerMode";
  options.script = script.string();
  // Two levels deep, so the run has to create the parent folder as well.
  options.dataDir = (temp.path() / "nested" / "data").string();
  options.seed = 9;
  options.memoryMB = 1024;
  EXPECT_EQ(Run(options), 0) << err.str();
  EXPECT_EQ(platform::Application::persistentDataPath, options.dataDir);
  EXPECT_EQ(platform::Random::seed(), 9u);
  EXPECT_EQ(platform::Device::SystemMemoryMB(), 1024);
  EXPECT_TRUE(fs::is_directory(options.dataDir)) << "the data folder is created";
  // The override outlasts the run, so it is lifted here to keep 1024 MB out of later tests.
  platform::Device::OverrideMemoryMB(std::nullopt);
}

}  // namespace
}  // namespace game::app
