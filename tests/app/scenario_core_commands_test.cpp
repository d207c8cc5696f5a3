/*
 * Runs scripts made of the general commands (prefs, load, waits, log, device, seed, quit) and
 * compares what comes back with an exact failure message, where an empty string means the script
 * succeeded. Set-up fills the catalogue of scenes and the command registry that the base fixture
 * owns, and Run then parses and executes the text in this same process. Tests can therefore
 * prepare platform state in C++ and read it from a script, or the other way round. Prefs, clock
 * and log carry over from one Run to the next within a test, while the captured output is emptied
 * at the start of a Run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_commands.h"
#include "platform/services/prefs_store.h"
#include "scenario_fixture.h"
#include "scenes/game_scenes.h"
#include "support/game_scene_fixture.h"

namespace game::app {
namespace {

using platform::PrefsStore;

class CoreCommandsTest : public ScenarioCommandsTest {
 protected:
  // The base set-up comes first because the scene and command registrations build on what it
  // prepares; without the registrations a script line would end as an unknown command or scene.
  void SetUp() override {
    ScenarioCommandsTest::SetUp();
    testing_support::RegisterGameScenes();
    RegisterAllCommands(registry);
  }
  // The catalogue is static and outlives the fixture object, so it is emptied here, in the reverse
  // order of SetUp.
  void TearDown() override {
    platform::SceneCatalog::Clear();
    ScenarioCommandsTest::TearDown();
  }

  /// Runs `source`, checking the run's status agrees with its failure.
  std::string Run(const std::string& source) {
    // Hides the base version and calls it by its qualified name; an unqualified call would recurse
    // into this method.
    std::string failure = ScenarioCommandsTest::Run(source);
    EXPECT_EQ(lastStatus, lastFailed ? 1 : 0);
    return failure;
  }
};

// A wrong type is a failure of its own, told apart from a wrong value: `float coins == 1500` fails
// although the number matches, because coins was stored as an int. An absent key is not treated as
// 0 either, so `int Score == 0` fails.
TEST_F(CoreCommandsTest, PrefsExpectationsCompareByTypeAndSayWhatTheyFound) {
  PrefsStore::SetInt("coins", 1500);
  PrefsStore::SetFloat("music", 0.35f);
  PrefsStore::SetString("CompanyName", "Kerb \"Side\"");
  // Pairs a script line with its failure. For example `coins >= 1501` is false for the stored
  // 1500, so the message reports the value found rather than the one wanted.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"expect prefs int coins == 1500", ""},
      {"expect prefs int coins == 2500", "found 1500"},
      {"expect prefs int coins != 1500", "found 1500"},
      {"expect prefs int coins < 1500", "found 1500"},
      {"expect prefs int coins <= 1500", ""},
      {"expect prefs int coins > 1499", ""},
      {"expect prefs int coins >= 1501", "found 1500"},
      {"expect prefs int Score == 0", "Score is absent"},
      {"expect prefs int music == 0", "music holds a float: 0.35"},
      {"expect prefs int coins == 1500.0", "\"1500.0\" is not a whole number"},
      {"expect prefs int coins =~ 1500",
       "\"=~\" is not a comparison here; use ==, !=, <, <=, > or >="},
      {"expect prefs int coins ==", "expected: expect prefs int KEY ==|!=|<|<=|>|>= VALUE"},
      {"expect prefs float music == 0.35", ""},
      {"expect prefs float music < 0.3", "found 0.35"},
      {"expect prefs float coins == 1500", "coins holds an int: 1500"},
      {"expect prefs string CompanyName == \"Kerb \\\"Side\\\"\"", ""},
      {"expect prefs string CompanyName == Kerb", "found \"Kerb \\\"Side\\\"\""},
      {"expect prefs string CompanyName < Z", "\"<\" is not a comparison here; use == or !="},
      {"expect prefs absent Score", ""},
      {"expect prefs absent coins", "found the int 1500"},
      {"expect prefs present music", ""},
      {"expect prefs present Score", "Score is absent"},
  };
  for (const auto& [line, failure] : cases) EXPECT_EQ(Run(line), failure) << line;
}

TEST_F(CoreCommandsTest, PrefsCommandsWriteTheStoreAndItsFile) {
  EXPECT_EQ(Run("prefs set int coins 1500\n"
                "prefs set float music 0.5\n"
                "prefs set string CompanyName \"Blue Line\"\n"
                "prefs flush\n"),
            "");
  // The flush at the end of the script must leave nothing unsaved, or the values read after the
  // reopen would prove little about the file.
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
  ReopenPrefs();
  EXPECT_EQ(PrefsStore::GetInt("coins"), 1500);
  // 0.5 is exact in binary, so plain equality is enough here.
  EXPECT_EQ(PrefsStore::GetFloat("music"), 0.5f);
  EXPECT_EQ(PrefsStore::GetString("CompanyName"), "Blue Line");

  EXPECT_EQ(Run("prefs set int coins many"), "\"many\" is not a whole number");
  // coins was flushed as 1500 above. A clear that touched memory alone would let the reload bring
  // it back, and the absence check would fail.
  EXPECT_EQ(Run("prefs clear\nprefs reload\nexpect prefs absent coins"), "")
      << "a reload reads what is on disk, and clearing reaches it";
}

TEST_F(CoreCommandsTest, PrintPrefsIsOneJsonObject) {
  PrefsStore::SetInt("coins", 1500);
  // 0.1f is not exact, and widened to double it would print as 0.10000000149; the expected text
  // demands the short form 0.1.
  PrefsStore::SetFloat("music", 0.1f);
  PrefsStore::SetString("CompanyName", "Blue \"Line\"");
  // Both spellings go into one Run because the next Run would empty the output and lose the first
  // line.
  EXPECT_EQ(Run("print prefs\nprefs print"), "");
  std::istringstream lines(out.str());
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  // The keys come in byte order, capitals before small letters, and not in the order they were
  // set.
  EXPECT_EQ(first, R"({"prefs":{"CompanyName":"Blue \"Line\"","coins":1500,"music":0.1}})");
  EXPECT_EQ(first, second);
}

TEST_F(CoreCommandsTest, LoadSwitchesToTheNamedSceneAndItsRootObject) {
  // A catalogue of its own, so the game's scenes can grow without touching this test.
  platform::SceneCatalog::Clear();
  for (const char* name : {"Depot", "Harbour"}) {
    std::string n = name;
    // The builder captures its own copy of the name, since it is called after this loop iteration
    // has ended. It creates one root object named like the scene, which the lookup below uses as
    // proof that the scene was built.
    platform::SceneCatalog::Register(n, [n](platform::Scene&) { platform::CreateGameObject(n); });
  }
  for (const char* name : {"Depot", "Harbour"}) {
    EXPECT_EQ(Run(std::string("load ") + name + "\nexpect scene " + name), "") << name;
    EXPECT_NE(platform::FindObject(name), nullptr) << name;
  }
  // A failed load must leave the active scene alone: Harbour was loaded last, and the next line
  // still finds it.
  EXPECT_EQ(Run("load Garage"), "no scene is called \"Garage\"; the scenes are Depot, Harbour");
  EXPECT_EQ(Run("expect scene Depot"), "the active scene is Harbour");
}

TEST_F(CoreCommandsTest, WaitUntilSceneReportsTheSceneFoundAtTheTimeout) {
  platform::SceneManager::LoadScene(scenes::kFreeMode);
  EXPECT_EQ(Run("wait-until scene FreeMode timeout 1"), "");
  EXPECT_EQ(Run("wait-until scene MainMenu timeout 0.5"),
            "after 0.5 s the active scene is FreeMode");
  // A wrong keyword in place of `timeout` gives the usage text instead of a wait.
  EXPECT_EQ(Run("wait-until scene MainMenu after 0.5"),
            "expected: wait-until scene NAME timeout S");
}

TEST_F(CoreCommandsTest, WaitCountsGameTimeAndGivesUpOnAFrozenClock) {
  // At half speed one second of game time takes two seconds of real time, hence 1.0 and 2.0 below.
  EXPECT_EQ(Run("timescale 0.5\nwait 1"), "");
  EXPECT_NEAR(platform::Time::time, 1.0, frameTime);
  EXPECT_NEAR(platform::Time::unscaledTime, 2.0, frameTime);

  EXPECT_EQ(Run("timescale 0\nwait 1"),
            "game time stood still for 10 s of real time (time scale 0); use wait-real to wait "
            "through a pause");
  // The 2 s already spent plus the 10 s limit make 12; two waits may each overshoot by a frame, so
  // two frames are tolerated.
  EXPECT_NEAR(platform::Time::unscaledTime, 12.0, 2 * frameTime) << "gave up after 10 s";

  double before = platform::Time::unscaledTime;
  EXPECT_EQ(Run("wait-real 0.5\nframes 6"), "");
  // Six frames are expected to add 0.1 s to the 0.5 s wait. Half a frame of tolerance makes one
  // frame too many or too few fail.
  EXPECT_NEAR(platform::Time::unscaledTime - before, 0.6, frameTime / 2);
  EXPECT_EQ(Run("wait -1"), "the seconds can't be negative");
  EXPECT_EQ(Run("timescale -1"), "the time scale can't be negative");
}

TEST_F(CoreCommandsTest, LogExpectationsSearchEveryCapturedLine) {
  platform::Log::Info("Mission passengers loaded successfully");
  platform::Log::Warning("Rain is off on this device");
  EXPECT_EQ(Run("expect log \"passengers loaded\""), "");
  // The search is for a part of a line, and the failure adds how many lines were looked through.
  EXPECT_EQ(Run("expect log \"Level cleared\""), "no log line contains it (2 lines logged)");
  EXPECT_EQ(Run("expect no-log \"Level cleared\""), "");
  EXPECT_EQ(Run("expect no-log Rain"), "found the line \"Rain is off on this device\"");

  EXPECT_EQ(Run("print log"), "");
  auto printed = nlohmann::json::parse(out.str());
  ASSERT_EQ(printed["log"].size(), 2u);
  EXPECT_EQ(printed["log"][1]["level"], "warning");
  EXPECT_EQ(printed["log"][1]["text"], "Rain is off on this device");
}

TEST_F(CoreCommandsTest, NoLineIsVouchedForOnceTheLogLetLinesGo) {
  // The `<=` logs one line more than the capture holds, so exactly one is dropped and the message
  // below can say 1.
  for (std::size_t i = 0; i <= platform::Log::kCaptureLines; ++i) platform::Log::Info("tick");
  EXPECT_EQ(Run("expect log tick"), "");
  // A line that is still held proves `expect log`, but a dropped line might have contained the
  // text, so `no-log` refuses to pass. Clearing the log starts a fresh stretch that is held
  // completely.
  EXPECT_EQ(Run("expect no-log Rain"),
            "the log let go of 1 earlier line; log clear before the part to check");
  EXPECT_EQ(Run("log clear\nexpect no-log Rain"), "");
}

TEST_F(CoreCommandsTest, WaitUntilLogStepsTheGameUntilTheLineAppears) {
  auto* host = Create("Host")->AddComponent<platform::Behaviour>();
  host->Invoke("Say", 0.5f, [] { platform::Log::Info("Doors open"); });
  // The line is due at 0.5 s. This wait gives up at 0.25 s, and the next one continues from there,
  // finishing near 0.5 s instead of using its full second.
  EXPECT_EQ(Run("wait-until log \"Doors open\" timeout 0.25"),
            "no log line contained it within 0.25 s");
  EXPECT_EQ(Run("wait-until log \"Doors open\" timeout 1"), "");
  EXPECT_NEAR(platform::Time::time, 0.5, frameTime);
}

TEST_F(CoreCommandsTest, DeviceSeedAndQuit) {
  EXPECT_EQ(Run("device memory 1536\ndevice network off"), "");
  EXPECT_EQ(platform::Device::SystemMemoryMB(), 1536);
  EXPECT_FALSE(platform::Device::IsNetworkReachable());
  EXPECT_EQ(Run("device network maybe"), "expected: device network on|off");
  EXPECT_EQ(Run("device memory 0"), "the memory must be above 0 MB");
  // The script switched off a static flag, so it is put back by hand.
  platform::Device::networkReachable = true;

  platform::Random::InitState(42);
  // Drawing this number advances the generator, so the script's `seed 42` has to restart the
  // sequence for the same number to come again.
  int expected = platform::Random::Range(0, 1000000);
  EXPECT_EQ(Run("seed 42"), "");
  EXPECT_EQ(platform::Random::Range(0, 1000000), expected);
  EXPECT_EQ(Run("seed -1"), "\"-1\" is not a whole number of 0 or more");

  EXPECT_EQ(Run("quit"), "");
  // The command leaves a request flag behind and the process carries on, which is why the test can
  // still check it.
  EXPECT_TRUE(platform::Application::quitRequested);
}

}  // namespace
}  // namespace game::app
