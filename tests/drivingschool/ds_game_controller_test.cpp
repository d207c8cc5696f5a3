/*
 * Drives a driving-school level from its instruction to its end and checks the states, dialogues
 * and stored progress that result. A typical test stores preferences, builds a controller and a
 * bus, starts the drive, then launches the clear routine or ends the level by failure. Simulated
 * time moves only through Step and StepFor, so a wait is checked by stepping to just before and
 * just after its end. The preference store carries results out of the controller, which is why
 * tests write it before building and read it afterwards. Loops that build several scenes reset the
 * engine before each one.
 */
#include "drivingschool/ds_game_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "drivingschool/ds_destination.h"
#include "drivingschool/ds_fixture.h"
#include "drivingschool/ds_mission_controller.h"
#include "platform/present/audio/audio.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"

namespace {

using game::DS_GameController;
using platform::PrefsStore;
using State = DS_GameController::GameState;
namespace keys = game::prefs_keys;

class DSGameControllerTest : public ds_testing::SchoolTest {
 protected:
  // The level is stored before the controller exists, because the controller takes its level from
  // the preferences while it starts. The closing Step runs the first frame, so values a test sets
  // on the controller after Build are not overwritten by that start.
  void Build(int storedLevel = 1) {
    PrefsStore::SetInt(keys::kDrivingSchoolLevel, storedLevel);
    engine().BeginBuild();
    BuildController();
    BuildBus();
    engine().EndBuild();
    Step();
  }
  /// Up to the drive: instruction closed, engine started.
  void StartDriving() {
    // The order matters: toggleEngine does nothing while the instruction is still open, so the
    // reverse order would leave the game waiting for the engine start.
    gc->Continue();
    gc->toggleEngine();
  }
};

TEST_F(DSGameControllerTest, TheStatesFollowThePlayersChoices) {
  Build();
  EXPECT_EQ(gc->currentState, State::isObjective);
  gc->toggleEngine();  // no engine before the instruction is closed
  EXPECT_EQ(gc->currentState, State::isObjective);
  gc->Continue();
  EXPECT_EQ(gc->currentState, State::isWaitForStart);
  EXPECT_TRUE(gc->engineStart->activeSelf());
  gc->pauseGame();  // not while the engine start is offered
  EXPECT_EQ(gc->currentState, State::isWaitForStart);
  gc->toggleEngine();
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  EXPECT_TRUE(vehicle->engineRunning);
  EXPECT_FALSE(gc->engineStart->activeSelf());
  gc->toggleEngine();  // a second press changes nothing
  EXPECT_EQ(gc->currentState, State::isGamePlay);

  gc->pauseGame();
  EXPECT_EQ(gc->currentState, State::isPause);
  // The state changes at once, but the time scale and the dialogue are read only after a frame has
  // run.
  Step();
  EXPECT_EQ(platform::Time::timeScale, 0.0f);
  EXPECT_TRUE(gc->pauseDialogue->activeSelf());
  // Choice 2 resumes the drive, whereas choice 0 leaves for the main menu.
  gc->pauseElements(2);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  Step();
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_FALSE(gc->pauseDialogue->activeSelf());

  gc->gameOver();
  EXPECT_EQ(gc->currentState, State::isGameOver);
  EXPECT_TRUE(gc->gameOverDialogue->activeSelf());
  EXPECT_FALSE(vehicle->engineRunning);
  // The routine is started after the failure on purpose. A normal clear completes about 4 s after
  // its start, so 4.1 s would be long enough for it to replace the game-over state.
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  EXPECT_EQ(gc->currentState, State::isGameOver) << "a failed level is not cleared after all";
  EXPECT_FALSE(gc->levelClearDialogue->activeSelf());
  gc->pauseGame();  // nor paused once it is over
  EXPECT_EQ(gc->currentState, State::isGameOver);
}

TEST_F(DSGameControllerTest, AClearPaysTheLevelAndStoresTheProgress) {
  // The start values make the sums visible: 1500 coins plus a reward of 1000 give 2500, and 6
  // stars become 9.
  PrefsStore::SetInt(keys::kCoins, 1500);
  PrefsStore::SetFloat(keys::kExpenses, 22.7f);
  PrefsStore::SetInt(keys::kStars, 6);
  Build(2);
  gc->clearReward = Create("Reward")->AddComponent<platform::Text>();
  gc->clearTotalReward = Create("Total")->AddComponent<platform::Text>();
  StartDriving();
  gc->StartRoutine(gc->Congratulations_LevelClear());
  EXPECT_TRUE(gc->confettiEffect->activeSelf());
  // Stops at 3.9 s and 4.1 s bracket the 4 s between the confetti and the clear dialogue.
  StepFor(3.9);
  EXPECT_FALSE(gc->levelClearDialogue->activeSelf());
  StepFor(0.2);
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_TRUE(gc->levelClearDialogue->activeSelf());
  EXPECT_TRUE(gc->isLevelClear);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 2500);
  EXPECT_EQ(gc->clearReward->text, "1000");
  // The total shown is 2500 - 22 = 2478, with 22 the whole part of the 22.7 expenses. The stored
  // coins stay at 2500, so the expenses lower only the displayed figure.
  EXPECT_EQ(gc->clearTotalReward->text, "2478");
  EXPECT_EQ(PrefsStore::GetInt(keys::kStars), 9);
  EXPECT_EQ(PrefsStore::GetInt(keys::LevelCompleted(2)), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevel), 3);
  EXPECT_EQ(PrefsStore::GetInt("Profile"), 1);
  EXPECT_TRUE(gc->nextLevelButton->activeSelf());
  // Whichever ending comes first is final. This is the counterpart of the failed level that a late
  // clear routine cannot change.
  gc->gameOver();  // the clear wins
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_FALSE(gc->gameOverDialogue->activeSelf());
}

TEST_F(DSGameControllerTest, TheClearedCountOnlyGrows) {
  struct Case {
    int level;
    int cleared;
    int expected;
  };
  // Replaying level 3 with 10 levels cleared must leave the count at 10, or old progress would be
  // lost. With a count of 3 the same clear raises it to 4.
  for (const Case& c : {Case{3, 10, 10}, Case{3, 3, 4}}) {
    SCOPED_TRACE(c.cleared);
    platform::Engine::Reset();
    PrefsStore::SetInt(keys::kDrivingSchoolLevelsCleared, c.cleared);
    Build(c.level);
    StartDriving();
    gc->StartRoutine(gc->Congratulations_LevelClear());
    StepFor(4.1);
    EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevelsCleared), c.expected);
  }
}

TEST_F(DSGameControllerTest, AfterTheLastLevelTheClearOffersNoNextLevel) {
  Build(20);
  StartDriving();
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  // The stored level moves on to 21 although the school ends at 20. A later start brings such a
  // value back to 20.
  EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevel), 21);
  EXPECT_EQ(PrefsStore::GetInt(keys::LevelCompleted(20)), 1);
  EXPECT_FALSE(gc->nextLevelButton->activeSelf());
  gc->levelClearMenu(2);
  EXPECT_FALSE(gc->StartLoadingPanel) << "nothing to load";
  EXPECT_TRUE(LogContains("There is no driving-school level after level 20"));
  // Choice 1 replays the level just cleared, so the stored level has to step back from 21 to 20.
  gc->levelClearMenu(1);  // replaying the last level plays it again
  EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevel), 20);
}

TEST_F(DSGameControllerTest, AStoredLevelTheSchoolHasNotIsRefused) {
  struct Case {
    int stored;
    int played;
  };
  // Levels run from 1 to 20 and a stored value outside them goes to the nearest end: 0 and -3
  // become 1, 21 becomes 20. The 7 shows that a valid level passes unchanged.
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{21, 20}, Case{7, 7}}) {
    SCOPED_TRACE(c.stored);
    platform::Engine::Reset();
    // The captured log is emptied for each case; otherwise a message from an earlier case would
    // still be found when 7 is checked for having none.
    platform::Log::ClearCapture();
    Build(c.stored);
    EXPECT_EQ(gc->DSLevel, c.played);
    EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevel), c.played);
    // The message is expected exactly when the level was corrected, so one line covers both
    // outcomes.
    EXPECT_EQ(LogContains("is not one of the school's 20 levels"), c.stored != c.played);
  }
}

TEST_F(DSGameControllerTest, TheCountdownRunsFromTheFirstFrameAndFormatsAtTheClear) {
  Build(1);
  // Timers are indexed from 0, so entry 0 belongs to level 1. It is set after Build, which keeps
  // the build's own frame out of the sum.
  gc->DSLevelTimer[0] = 66.5f;
  gc->clearGameTime = Create("Time")->AddComponent<platform::Text>();
  StepFor(1.0);
  EXPECT_NEAR(gc->DSLevelTimer[0], 65.5f, 0.03f);
  StartDriving();
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  // The clock goes on during the clear routine's wait: 66.5 - 1.0 - 4.0 leaves about 61.5 s, shown
  // in whole seconds as 01:01.
  EXPECT_EQ(gc->clearGameTime->text, "01:01");
  EXPECT_EQ(gc->levelTime, "01:01");
}

TEST_F(DSGameControllerTest, RunningOutOfTimeOnTheRoadFailsTheLevel) {
  Build(1);
  // Of the 2.0 s, 1.5 go by during the instruction and 0.4 on the road, which leaves 0.1 s and a
  // drive still going. The next 0.2 s cross zero and fail the level.
  gc->DSLevelTimer[0] = 2.0f;
  StepFor(1.5);  // the clock runs while the instruction is read
  StartDriving();
  StepFor(0.4);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  StepFor(0.2);
  EXPECT_EQ(gc->currentState, State::isGameOver);
  EXPECT_TRUE(gc->gameOverDialogue->activeSelf());
  EXPECT_GT(gc->DSLevelTimer[0], -0.03f) << "the countdown stops once it has run out";
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  EXPECT_EQ(gc->currentState, State::isGameOver);
}

TEST_F(DSGameControllerTest, ABusAtItsDestinationBeatsTheClock) {
  Build(1);
  auto* destination = Create("Destination")->AddComponent<game::DS_Destination>();
  StartDriving();
  // Half a second is far less than the 4 s the clear routine needs, so the countdown ends in the
  // middle of it. The arrived flag is what keeps that from failing the level.
  gc->DSLevelTimer[0] = 0.5f;
  destination->isArrived = true;
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_EQ(gc->levelTime, "00:00") << "a countdown that ended just below 0 reads 00:00";
}

TEST_F(DSGameControllerTest, TheDistanceGrowsWhileItsSwitchIsOn) {
  Build(1);
  gc->DistanceCheck(true);
  // No drive is started here, so the switch alone governs the growth. The value rises by 0.1 a
  // second: 40 s give 4.0, and the 5 s after switching off add nothing.
  StepFor(40.0);
  gc->DistanceCheck(false);
  StepFor(5.0);
  EXPECT_NEAR(gc->presentLevelTimer, 4.0f, 0.01f);
  // The two endings convert the same value differently: 4.0 reads as 1 KM after a clear but as 0.4
  // KM after a failure.
  EXPECT_EQ(DS_GameController::ClearDistanceText(4.0f), "1 KM");
  EXPECT_EQ(DS_GameController::FailedDistanceText(4.0f), "0.4 KM");
  EXPECT_EQ(DS_GameController::ClearDistanceText(6.25f), "1.55 KM");
}

TEST_F(DSGameControllerTest, AFailureFillsItsDialog) {
  PrefsStore::SetInt(keys::kScore, 77);
  PrefsStore::SetInt(keys::kCoins, 300);
  Build(1);
  // Pointers to members let one loop attach a label to four separate fields of the controller.
  for (auto field : {&DS_GameController::failedGameTime, &DS_GameController::failedReward,
                     &DS_GameController::failedDistance, &DS_GameController::failedTotalReward}) {
    gc->*field = Create("Field")->AddComponent<platform::Text>();
  }
  StartDriving();
  gc->presentLevelTimer = 4.0f;
  gc->gameOver();
  // A failure leaves the time blank and the reward at 000. The total comes from the stored score
  // of 77, not from the 300 coins, and neither coins nor level change.
  EXPECT_EQ(gc->failedGameTime->text, "");
  EXPECT_EQ(gc->failedReward->text, "000");
  EXPECT_EQ(gc->failedDistance->text, "0.4 KM");
  EXPECT_EQ(gc->failedTotalReward->text, "77");
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 300);
  EXPECT_EQ(PrefsStore::GetInt(keys::kDrivingSchoolLevel), 1);
}

TEST_F(DSGameControllerTest, EveryHomeChoiceGoesToTheMenu) {
  // Choice 0 means home in the pause, clear and game-over menus alike, so the three calls must end
  // in the same scene.
  const std::vector<std::function<void(DS_GameController&)>> homeChoices = {
      [](DS_GameController& g) { g.pauseElements(0); },
      [](DS_GameController& g) { g.levelClearMenu(0); },
      [](DS_GameController& g) { g.gameOverMenu(0); },
  };
  for (const auto& home : homeChoices) {
    platform::Engine::Reset();
    platform::SceneCatalog::Register(
        "MainMenu", [](platform::Scene&) { platform::CreateGameObject("MenuRoot"); });
    // CareerMode is registered as well, so the check on the active scene's name can tell the menu
    // from another scene that could be loaded.
    platform::SceneCatalog::Register("CareerMode", [](platform::Scene&) {});
    Build(1);
    home(*gc);
    Step();
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "MainMenu");
  }
}

TEST_F(DSGameControllerTest, TrafficStartsOnlyOnDevicesWithMoreThan2048MB) {
  // The limit itself is excluded: 2048 MB gets no traffic and 2049 MB does.
  for (int memory : {2048, 2049}) {
    SCOPED_TRACE(memory);
    platform::Engine::Reset();
    platform::Log::ClearCapture();
    platform::Device::OverrideMemoryMB(memory);
    // Traffic and mission get a build of their own ahead of Build, which opens and closes a second
    // one for the controller and the bus.
    engine().BeginBuild();
    Create("Traffic")->AddComponent<platform::TrafficSystem>();
    Create("Mission")->AddComponent<game::DS_MissionController>()->isTrafficOn = true;
    engine().EndBuild();
    Build(1);
    StartDriving();
    // This city has no roads: a traffic start shows as the traffic's warning.
    StepFor(1.4);
    // Still quiet 1.4 s after the engine start; the check at 1.6 s shows that the traffic waits
    // about 1.5 s.
    EXPECT_FALSE(LogContains("no road graph"));
    StepFor(0.2);
    EXPECT_EQ(LogContains("no road graph"), memory > 2048);
  }
}

TEST_F(DSGameControllerTest, AlertPointersHoldTheSlowTimeOnTheFirstLevels) {
  struct Case {
    int level;
    // The highlighter that the level's alert should switch on, or null where the level has none.
    platform::Ref<platform::GameObject> DS_GameController::*pointer;
    float timeAfterOk;
  };
  for (const Case& c :
       {Case{1, &DS_GameController::leftIndicatorHighlighter, 0.25f},
        Case{2, &DS_GameController::rightIndicatorHighlighter, 0.25f},
        Case{4, &DS_GameController::brakePedalHighlighter, 0.25f}, Case{5, nullptr, 1.0f}}) {
    SCOPED_TRACE(c.level);
    platform::Engine::Reset();
    Build(c.level);
    StartDriving();
    // Panel and slow time are set by hand to stand for an alert being shown, so no mission has to
    // trigger one.
    gc->missionAlertPanel->SetActive(true);
    platform::Time::timeScale = 0.25f;
    gc->AlertOK();
    EXPECT_FALSE(gc->missionAlertPanel->activeSelf());
    // With a pointer to follow, closing the alert keeps time at a quarter until the highlighted
    // button is pressed. Level 5 has no pointer, so time returns to 1 at once.
    EXPECT_FLOAT_EQ(platform::Time::timeScale, c.timeAfterOk);
    if (c.pointer) {
      EXPECT_TRUE((gc->*c.pointer)->activeSelf());
      gc->HighlighterButtonClicked();
      EXPECT_FALSE((gc->*c.pointer)->activeSelf());
      EXPECT_FLOAT_EQ(platform::Time::timeScale, 1.0f);
    }
  }
}

TEST_F(DSGameControllerTest, ThePointerOnTheIndicatorSwitchesItOn) {
  Build(1);
  StartDriving();
  gc->AlertOK();
  gc->HighlighterButtonClicked();
  // The indicator button is a toggle, so a second click would switch the light off again. That is
  // why the number of clicks is checked along with the state.
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(lights->currentIndicatorState, game::DS_LightController::IndicatorState::Left);
}

TEST_F(DSGameControllerTest, ControlTypesOneToThreeAreStored) {
  Build(1);
  gc->ChangeControls(3);
  EXPECT_EQ(PrefsStore::GetInt(keys::kControls), 3);
  EXPECT_EQ(platform::VehicleSettings::mobileController,
            platform::VehicleSettings::MobileController::Tilt);
  // 4 lies outside the range of 1 to 3, so both the stored choice and the active controller must
  // stay as they were.
  gc->ChangeControls(4);
  EXPECT_EQ(PrefsStore::GetInt(keys::kControls), 3);
  EXPECT_EQ(platform::VehicleSettings::mobileController,
            platform::VehicleSettings::MobileController::Tilt);
}

}  // namespace

namespace {

TEST_F(DSGameControllerTest, ASavedSoundVolumeIsHeardWithinZeroToOne) {
  struct Case {
    float saved;
    float heard;
  };
  Build();
  // Values beyond the range go to its nearer end, a NaN counts as full volume, and 0.4 passes
  // through unchanged.
  const Case cases[] = {{5.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 1.0f}, {0.4f, 0.4f}};
  for (const Case& c : cases) {
    PrefsStore::SetFloat(keys::kSound, c.saved);
    // 0.77 matches none of the expected results, so the check passes only if the frame really
    // applies the saved volume.
    platform::AudioListener::volume = 0.77f;
    Step();
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, c.heard) << c.saved;
  }
}

}  // namespace
