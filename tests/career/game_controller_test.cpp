/*
 * Drives a GameController through levels on simulated time and checks the resulting panels, clock,
 * stored progress, volumes and scene choice. Tests that need stored preferences set them first,
 * then Build wires and wakes a controller, a Step runs its start code, and the test calls public
 * methods and advances time to either side of a deadline. Reward arithmetic is tested apart, as a
 * plain calculation. Static state such as the player reference and the hit counter outlives a
 * test, so the fixture resets it.
 */
#include "career/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/bus_collision_handler.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/engine_fixture.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"

namespace {

using game::GameController;
using platform::GameObject;
using platform::PrefsStore;
using State = GameController::GameState;
namespace keys = game::prefs_keys;

// Base for the tests that need a live controller. It clears shared static state around each test
// and offers Build, which leaves the current controller in gc.
class GameControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameController::playerRef.reset();
    // The hit counter is static and lowers the traffic-law reward, so a leftover count would
    // change the coins a later test expects.
    game::BusCollisionHandler::TotalTimesHit = 0;
    platform::AudioListener::volume = 1.0f;
    platform::SceneCatalog::Clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Scene builders registered by a test may capture the fixture, so they are dropped before the
    // fixture goes away.
    platform::SceneCatalog::Clear();
    platform::AudioListener::volume = 1.0f;
  }

  GameObject* Panel(const std::string& name, bool shown = false) {
    GameObject* panel = Create(name);
    panel->SetActive(shown);
    return panel;
  }
  platform::Text* Label(const std::string& name) {
    return Create(name)->AddComponent<platform::Text>();
  }

  /// A career controller with its panels, texts and sliders; `configure` runs before it wakes.
  GameController* Build(float levelTime,
                        const std::function<void(GameController&)>& configure = {}) {
    // Waking is held back until EndBuild. A component that woke as soon as it was added would find
    // the panels and labels below still unassigned.
    engine().BeginBuild();
    GameObject* root = Create("GameController");
    gc = root->AddComponent<GameController>();
    gc->presentLevelTimer = levelTime;
    gc->gamePlayPanel = Panel("HUD", true);
    gc->pausePanel = Panel("PausePanel");
    gc->levelClearPanel = Panel("LevelClearPanel");
    gc->levelFailPanel = Panel("LevelFailPanel");
    gc->instructionPanel = Panel("InstructionPanel");
    gc->loadingPanelStatic = Panel("LoadingStatic");
    gc->nextLevelButton = Panel("NextLevel", true);
    gc->loadingPaneltext = Label("LoadingText");
    gc->gameTime = Label("Clock");
    gc->timeleft = Label("TimeLeft");
    gc->customerTip = Label("Tip");
    gc->trafficLawReward = Label("TrafficLaw");
    gc->levelReward = Label("LevelReward");
    gc->totalReward = Label("Total");
    gc->musicSource = Create("Music")->AddComponent<platform::AudioSource>();
    gc->buttonClickSource = Create("Click")->AddComponent<platform::AudioSource>();
    gc->buttonClickSound = platform::AudioClip::Silent("click", 0.1f);
    gc->musicSlider = Create("MusicSlider")->AddComponent<platform::Slider>();
    gc->soundSlider = Create("SoundSlider")->AddComponent<platform::Slider>();
    GameObject* loading = Panel("LoadingAnimated");
    // The transition sits on the animated loading panel itself, where Transition() looks it up to
    // tell which scene was chosen.
    loading->AddComponent<game::SceneTransition>();
    gc->loadingPanelAnimated = loading;
    // An empty configure is allowed; it is the default argument, and calling an empty
    // std::function would throw.
    if (configure) configure(*gc);
    engine().EndBuild();
    return gc;
  }

  // Needs a finished Build, since it goes through gc and dereferences the component without a
  // check.
  game::SceneTransition& Transition() {
    return *gc->loadingPanelAnimated->GetComponent<game::SceneTransition>();
  }

  GameController* gc = nullptr;
};

// ---- rewards

struct RewardCase {
  // The inputs come first: level, seconds left, collisions and three random draws. The last row of
  // fields holds the expected payout.
  int level;
  float timeLeft;
  int hits;
  // The draws feed the tip, the traffic-law reward and the level reward, in that order.
  int r1, r2, r3;
  int tip, law, reward, total;
};

// ComputeRewards is static and takes the draws as arguments, so these cases need no engine,
// controller or random seed.
class RewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardTest, PaysTipTrafficLawLevelAndTimeLeft) {
  const RewardCase& c = GetParam();
  game::LevelRewards r =
      GameController::ComputeRewards(c.level, c.timeLeft, c.hits, c.r1, c.r2, c.r3);
  EXPECT_EQ(r.customerTip, c.tip);
  EXPECT_EQ(r.trafficLawReward, c.law);
  EXPECT_EQ(r.levelReward, c.reward);
  EXPECT_EQ(r.total, c.total);
  // The clear panel's lines add up to its total: the time bonus is 3 coins a second, whole.
  EXPECT_EQ(r.timeBonus, static_cast<int>(3.0f * c.timeLeft));
  EXPECT_EQ(r.timeBonus + r.customerTip + r.trafficLawReward + r.levelReward, r.total);
}

// The rows fit r1 + 20 * (level - 1) for the tip, the same on r2 less the collision cost for the
// law reward, and r3 + 50 * (level - 1) for the level reward. Level 3 with nine hits gives 119 +
// 40 = 159, 119 + 40 - 90 = 69 and 549 + 100 = 649. Level 0 lowers the bases instead: its law
// reward would be 100 - 20 - 100 = -20 and is held at 0. In the last row 0.9 s is worth 2.7 coins,
// paid as 2.
INSTANTIATE_TEST_SUITE_P(
    Draws, RewardTest,
    ::testing::Values(
        // Level 1, 60.5 s left, no collisions: 181.5 + 100 + 100 + 500, rounded toward zero.
        RewardCase{1, 60.5f, 0, 100, 100, 500, 100, 100, 500, 881},
        // Nine collisions cost 90; ten or more cost exactly 100.
        RewardCase{3, 0.0f, 9, 119, 119, 549, 159, 69, 649, 877},
        RewardCase{3, 0.0f, 10, 119, 119, 549, 159, 59, 649, 867},
        RewardCase{3, 0.0f, 25, 119, 119, 549, 159, 59, 649, 867},
        // The traffic-law reward never goes below zero.
        RewardCase{1, 10.0f, 12, 100, 100, 500, 100, 0, 500, 630},
        RewardCase{0, 0.0f, 10, 100, 100, 500, 80, 0, 450, 530},
        RewardCase{10, 0.9f, 0, 105, 110, 520, 285, 290, 970, 1547}));

// ---- clear and failure

TEST_F(GameControllerTest, ClearShowsThePanelThreeSecondsLaterAndStoresTheRewards) {
  PrefsStore::SetInt(keys::kCurrentLevel, 4);
  PrefsStore::SetInt(keys::kLevelsCleared, 4);
  PrefsStore::SetInt(keys::kCoins, 1000);
  game::BusCollisionHandler::TotalTimesHit = 2;
  Build(200.5f);
  Step();
  gc->callLevelClear();
  EXPECT_FALSE(gc->gamePlayPanel->activeSelf());
  // Stops just short of the three-second mark, so the panel must still be hidden; the 0.15 s step
  // further down crosses it.
  StepFor(2.9);
  EXPECT_FALSE(gc->levelClearPanel->activeSelf());

  // The three draws the clear makes, in order, from the generator as it stands now.
  std::uint64_t seed = 77;
  // Seeding makes the coming draws predictable. They are read once here, then the same seed is set
  // again so that the clear draws the same three numbers. This holds only if nothing else uses the
  // generator before the clear does, and if the ranges and their order match the controller's.
  platform::Random::InitState(seed);
  int r1 = platform::Random::Range(100, 119);
  int r2 = platform::Random::Range(100, 119);
  int r3 = platform::Random::Range(500, 549);
  platform::Random::InitState(seed);
  StepFor(0.15);

  ASSERT_TRUE(gc->levelClearPanel->activeSelf());
  EXPECT_EQ(gc->currentState, State::ClearLevel);
  // Uses the timer as it stands after the clear, so the match also depends on the clock not moving
  // once the rewards are computed.
  game::LevelRewards expected =
      GameController::ComputeRewards(4, gc->presentLevelTimer, 2, r1, r2, r3);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1000 + expected.total);
  EXPECT_EQ(gc->totalReward->text, std::to_string(expected.total));
  EXPECT_EQ(gc->customerTip->text, std::to_string(expected.customerTip));
  EXPECT_EQ(gc->trafficLawReward->text, std::to_string(expected.trafficLawReward));
  EXPECT_EQ(gc->levelReward->text, std::to_string(expected.levelReward));
  EXPECT_EQ(gc->timeleft->text, gc->gameTime->text);
  EXPECT_TRUE(LogContains("Current level is 4"));
  EXPECT_TRUE(gc->nextLevelButton->activeSelf());
  // Stored and flushed at once: a new run reads the same progress.
  EXPECT_FALSE(PrefsStore::HasPendingChanges());
  // Reopening the store drops reliance on values held only in memory, so the checks below read
  // what was really saved.
  ReopenPrefs();
  EXPECT_EQ(PrefsStore::GetInt(keys::CareerLevelCompleted(4)), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::kLevelsCleared), 5);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1000 + expected.total);
}

struct UnlockCase {
  int level, clearedBefore, clearedAfter;
};

// The rows follow max(cleared before, level + 1). Replaying level 3 with 7 stored keeps 7,
// finishing level 7 with 7 stored gives 8, and level 1 on an empty record gives 2.
class UnlockTest : public GameControllerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, ReplayingAnEarlierLevelNeverLowersTheUnlockedLevels) {
  const UnlockCase& c = GetParam();
  PrefsStore::SetInt(keys::kCurrentLevel, c.level);
  PrefsStore::SetInt(keys::kLevelsCleared, c.clearedBefore);
  Build(100.0f);
  Step();
  gc->callLevelClear();
  StepFor(3.1);
  EXPECT_EQ(PrefsStore::GetInt(keys::kLevelsCleared), c.clearedAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{3, 7, 7}, UnlockCase{7, 7, 8},
                                           UnlockCase{1, 0, 2}));

// Build creates the next-level button visible, so it can be hidden here only because the clear
// switched it off.
TEST_F(GameControllerTest, TheLastLevelHidesTheNextLevelChoice) {
  PrefsStore::SetInt(keys::kCurrentLevel, GameController::kLastCareerLevel);
  Build(100.0f);
  Step();
  gc->callLevelClear();
  StepFor(3.1);
  ASSERT_TRUE(gc->levelClearPanel->activeSelf());
  EXPECT_FALSE(gc->nextLevelButton->activeSelf());
}

// The clock moves in whole seconds: 2.5 becomes 1.5 on the first step and 0.5 a second later,
// which is under one second and fails the level. Waiting 0.9 s and then 0.15 s checks both sides
// of that second tick.
TEST_F(GameControllerTest, TheClockFailsTheLevelWhenLessThanASecondIsLeft) {
  Build(2.5f);
  Step();
  // Ticked at once: 1.5 s left, shown as 00:01.
  EXPECT_FLOAT_EQ(gc->presentLevelTimer, 1.5f);
  EXPECT_EQ(gc->gameTime->text, "00:01");
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  StepFor(0.9);
  EXPECT_FALSE(gc->levelFailPanel->activeSelf());
  StepFor(0.15);
  EXPECT_EQ(gc->currentState, State::levelfail);
  EXPECT_TRUE(gc->levelFailPanel->activeSelf());
  EXPECT_FALSE(gc->gamePlayPanel->activeSelf());
  // Muted and frozen 4 s later, with the music playing on alone at half volume.
  StepFor(3.9);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  StepFor(0.15);
  EXPECT_EQ(platform::Time::timeScale, 0.0f);
  EXPECT_EQ(platform::AudioListener::volume, 0.0f);
  EXPECT_TRUE(gc->musicSource->ignoreListenerVolume);
  EXPECT_FLOAT_EQ(gc->musicSource->volume, 0.5f);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 0);
}

// With 2.5 s left, the clock would drop below one second two ticks later, before the three-second
// clear delay ends. The pending clear therefore has to block both that failure and the explicit
// LevelFail call.
TEST_F(GameControllerTest, ClearUnderWayWinsOverTheClockRunningOut) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Build(3.5f);
  Step();  // 2.5 s left
  gc->callLevelClear();
  StepFor(1.0);
  gc->LevelFail();  // nor does a failure reported from elsewhere
  StepFor(2.1);
  EXPECT_FALSE(gc->levelFailPanel->activeSelf());
  EXPECT_TRUE(gc->levelClearPanel->activeSelf());
  EXPECT_EQ(gc->currentState, State::ClearLevel);
  EXPECT_GE(gc->presentLevelTimer, 0.0f);
  EXPECT_GT(PrefsStore::GetInt(keys::kCoins), 0);
}

TEST_F(GameControllerTest, AFailedLevelIsNeverClearedAfterwards) {
  Build(1.5f);
  Step();  // 0.5 s left: failed at once
  ASSERT_EQ(gc->currentState, State::levelfail);
  gc->callLevelClear();
  // Waits beyond the three-second clear delay, so a clear that had been wrongly scheduled would
  // show by now.
  StepFor(3.5);
  EXPECT_FALSE(gc->levelClearPanel->activeSelf());
  EXPECT_EQ(gc->currentState, State::levelfail);
  // Checks that the key is absent, which is stricter than a balance of zero: a failed level must
  // not write coins at all.
  EXPECT_FALSE(PrefsStore::HasKey(keys::kCoins));
}

// The first step takes one second off, leaving 125 s, which is 2 minutes and 5 seconds.
TEST_F(GameControllerTest, HudClockShowsMinutesAndSeconds) {
  Build(126.0f);
  Step();
  EXPECT_EQ(gc->gameTime->text, "02:05");
  EXPECT_FLOAT_EQ(gc->mins, 2.0f);
  EXPECT_FLOAT_EQ(gc->secs, 5.0f);
}

// ---- pause

TEST_F(GameControllerTest, PauseFreezesAfterOneAndAHalfSecondsAndStopsTheClock) {
  Build(100.0f);
  Step();
  gc->PauseGame();
  EXPECT_TRUE(gc->pausePanel->activeSelf());
  EXPECT_EQ(gc->currentState, State::isPause);
  StepFor(1.4);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  // Time still runs at full speed during the delay before the freeze, yet the level clock must
  // already stand still at 99.
  EXPECT_FLOAT_EQ(gc->presentLevelTimer, 99.0f);
  StepFor(0.2);
  EXPECT_EQ(platform::Time::timeScale, 0.0f);
  // Moves the live volume away from the stored 0.8, so the check after resuming proves that the
  // preference is read again and applied.
  platform::AudioListener::volume = 0.3f;
  PrefsStore::SetFloat(keys::kSound, 0.8f);
  gc->PauseGameOption(0);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.8f);
  EXPECT_FALSE(gc->pausePanel->activeSelf());
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  // One click in the history means the resume choice played it and PauseGame added none.
  ASSERT_EQ(gc->buttonClickSource->history().size(), 1u);
  EXPECT_EQ(gc->buttonClickSource->history()[0].clip, "click");
}

// The freeze is scheduled 1.5 s after pausing. Resuming after 1 s must cancel it, or the game
// would stop with no pause panel on screen; the 3 s wait runs well past the moment it was due.
TEST_F(GameControllerTest, ResumingWithinTheDelayNeverFreezes) {
  Build(100.0f);
  Step();
  gc->PauseGame();
  StepFor(1.0);
  gc->PauseGameOption(0);
  StepFor(3.0);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
}

// Resuming and closing the instruction both normally set the state to isGamePlay. After a failure
// they must leave it alone, otherwise the level would come back to life.
TEST_F(GameControllerTest, AnEndedLevelCannotBePausedBackIntoPlay) {
  Build(1.5f);
  Step();
  ASSERT_EQ(gc->currentState, State::levelfail);
  gc->PauseGame();
  gc->PauseGameOption(0);
  gc->disableInstructionPanel();
  EXPECT_EQ(gc->currentState, State::levelfail);
  EXPECT_FALSE(gc->pausePanel->activeSelf());
}

TEST_F(GameControllerTest, ClosingTheInstructionHandsTheBusToThePlayer) {
  Build(100.0f);
  engine().BeginBuild();
  GameObject* bus = Create("Bus");
  auto* vehicle = bus->AddComponent<platform::VehicleController>();
  engine().EndBuild();
  // Control is taken away first, so it can only return through disableInstructionPanel, which
  // reaches the bus by the static playerRef.
  vehicle->canControl = false;
  GameController::playerRef = bus;
  Step();
  gc->instructionPanel->SetActive(true);
  gc->disableInstructionPanel();
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  EXPECT_TRUE(vehicle->canControl);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
}

// The wiper list lives in a VehicleCameraConfig on the same object as the vehicle. The test
// supplies the bus through playerVehicle and leaves playerRef empty.
TEST_F(GameControllerTest, WipersFollowTheirButtons) {
  Build(100.0f);
  engine().BeginBuild();
  GameObject* bus = Create("Bus");
  auto* vehicle = bus->AddComponent<platform::VehicleController>();
  auto* config = bus->AddComponent<game::VehicleCameraConfig>();
  auto* blade = Create("Wiper", &bus->transform())->AddComponent<platform::Animator>();
  config->Wipers = {blade};
  engine().EndBuild();
  blade->SetEnabled(false);
  gc->playerVehicle = vehicle;
  Step();
  gc->SetWiper(true);
  EXPECT_TRUE(blade->enabled());
  gc->SetWiper(false);
  EXPECT_FALSE(blade->enabled());
}

TEST_F(GameControllerTest, OnlyTheCareerHandsItsDashboardToTheCab) {
  for (const game::GameMode mode : {game::GameMode::Career, game::GameMode::Free}) {
    SCOPED_TRACE(static_cast<int>(mode));
    game::VehicleCameraConfig::hudDashboard = nullptr;
    // The mode must be stored before Build, because the dashboard is checked straight after
    // waking, without a Step.
    game::StoreGameMode(mode);
    GameObject* dashboard = Create("Dashboard");
    Build(100.0f, [dashboard](GameController& g) { g.dashboardDispaly = dashboard; });
    EXPECT_EQ(game::VehicleCameraConfig::hudDashboard.get(),
              mode == game::GameMode::Career ? dashboard : nullptr);
    // Two controllers are built in one test, so the first is destroyed at once and the static
    // instance cleared before the next mode is tried.
    platform::DestroyImmediate(&gc->gameObject());
    GameController::instance.reset();
  }
}

// Pairs a HUD button with a test of its effect on the lights, so one test body serves all the
// buttons.
struct HudButtonCase {
  const char* name;
  std::function<void(GameController&)> press;
  std::function<bool(game::LightController&)> happened;
};

class HudButtonTest : public GameControllerTest,
                      public ::testing::WithParamInterface<HudButtonCase> {};

TEST_P(HudButtonTest, VehicleButtonsActOnThePlayerBusLights) {
  const HudButtonCase& c = GetParam();
  Build(100.0f);
  GameObject* bus = Create("Bus");
  auto* lights = bus->AddComponent<game::LightController>();
  lights->hornClip = platform::AudioClip::Silent("horn", 1.0f);
  lights->frontLights = Create("HeadLights", &bus->transform());
  Step();
  // Without a player bus the buttons do nothing.
  c.press(*gc);
  // Also proves that the effect is absent beforehand, so the later success must come from the
  // second press, made with the player bus set.
  EXPECT_FALSE(c.happened(*lights));
  GameController::playerRef = bus;
  c.press(*gc);
  EXPECT_TRUE(c.happened(*lights));
}

using Lights = game::LightController;
// The horn row looks for an existing hornSource, so it relies on that source being absent until
// the first press. The closing lambda names each test after its button.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HudButtonTest,
    ::testing::Values(HudButtonCase{"HeadLights", [](GameController& g) { g.FrontLightToggle(); },
                                    [](Lights& l) { return l.isLightOn; }},
                      HudButtonCase{"Left", [](GameController& g) { g.LeftIndToggle(); },
                                    [](Lights& l) { return l.indicatorState == Lights::LeftInd; }},
                      HudButtonCase{"Right", [](GameController& g) { g.RightIndToggle(); },
                                    [](Lights& l) { return l.indicatorState == Lights::RightInd; }},
                      HudButtonCase{
                          "Hazard", [](GameController& g) { g.DoubleIndToggle(); },
                          [](Lights& l) { return l.indicatorState == Lights::DoubleInd; }},
                      HudButtonCase{"Horn", [](GameController& g) { g.PlayHorn(); },
                                    [](Lights& l) { return static_cast<bool>(l.hornSource); }}),
    [](const ::testing::TestParamInfo<HudButtonCase>& p) { return std::string(p.param.name); });

// ---- sliders

TEST_F(GameControllerTest, SliderStepsStopAtTheEnds) {
  Build(100.0f);
  Step();
  // The listeners stand in for the scene's wiring: a step option moves the slider, the slider's
  // change calls option 4 for sound or 3 for music, and that stores and applies the value. Without
  // them a step would move only the slider.
  gc->soundSlider->onValueChanged.AddListener([this](float) { gc->PauseGameOption(4); });
  gc->musicSlider->onValueChanged.AddListener([this](float) { gc->PauseGameOption(3); });

  // Set without notifying, so the listener stays quiet and the stored value can come only from the
  // step: 0.5 + 0.1 = 0.6.
  gc->soundSlider->SetValueWithoutNotify(0.5f);
  gc->PauseGameOption(5);
  EXPECT_FLOAT_EQ(gc->soundSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kSound), 0.6f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.6f);

  gc->musicSlider->SetValueWithoutNotify(0.0f);
  gc->PauseGameOption(8);
  EXPECT_FLOAT_EQ(gc->musicSlider->value(), 0.0f);
  // A step down from zero leaves the slider where it is, so no change is reported and nothing is
  // stored.
  EXPECT_FALSE(PrefsStore::HasKey(keys::kMusic));
  gc->PauseGameOption(7);
  EXPECT_FLOAT_EQ(gc->musicSource->volume, 0.1f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kMusic), 0.1f);
}

// The two volumes differ so that a mix-up would show. Music goes to its own source, while sound
// sets the global listener volume.
TEST_F(GameControllerTest, StoredVolumesAreAppliedAtStart) {
  PrefsStore::SetFloat(keys::kMusic, 0.25f);
  PrefsStore::SetFloat(keys::kSound, 0.75f);
  Build(100.0f);
  Step();
  EXPECT_FLOAT_EQ(gc->musicSource->volume, 0.25f);
  EXPECT_FLOAT_EQ(gc->musicSlider->value(), 0.25f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.75f);
  EXPECT_FLOAT_EQ(gc->soundSlider->value(), 0.75f);
}

// ---- steering choice

struct SteeringCase {
  int stored;
  std::vector<bool> highlights;
  /// The input setting before the scene starts, and after.
  platform::VehicleSettings::MobileController before, after;
};

// Covers stored choices with a matching control, 1 to 3, and values without one, 0 and 7, which
// must leave the scene's highlights and the input setting untouched.
class SteeringTest : public GameControllerTest,
                     public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(SteeringTest, StoredSteeringChoiceIsApplied) {
  const SteeringCase& c = GetParam();
  // The setting is static, so each case sets its own starting value and does not inherit the
  // previous one.
  platform::VehicleSettings::mobileController = c.before;
  PrefsStore::SetInt(keys::kControls, c.stored);
  Build(100.0f, [this](GameController& g) {
    // The scene's own look: first and last highlighted.
    g.selectedControlimage = {Panel("Wheel", true), Panel("Buttons"), Panel("Tilt", true)};
  });
  Step();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gc->selectedControlimage[i]->activeSelf(), c.highlights[i]) << i;
  }
  EXPECT_EQ(platform::VehicleSettings::mobileController, c.after);
  EXPECT_EQ(PrefsStore::GetInt(keys::kControls), c.stored);
}

using Input = platform::VehicleSettings::MobileController;
// In the last three rows the setting differs before and after, so doing nothing would fail. In the
// first two it is the same, once as Tilt and once as SteeringWheel, so falling back to a fixed
// default would fail.
INSTANTIATE_TEST_SUITE_P(
    Choices, SteeringTest,
    ::testing::Values(SteeringCase{0, {true, false, true}, Input::Tilt, Input::Tilt},
                      SteeringCase{
                          7, {true, false, true}, Input::SteeringWheel, Input::SteeringWheel},
                      SteeringCase{1, {true, false, false}, Input::Tilt, Input::SteeringWheel},
                      SteeringCase{2, {false, true, false}, Input::Tilt, Input::TouchButtons},
                      SteeringCase{3, {false, false, true}, Input::SteeringWheel, Input::Tilt}));

// ---- loading messages

TEST_F(GameControllerTest, LoadingMessagesShowHalfASecondEachThenThePanelCloses) {
  // The messages change at 0.5 s and 1.0 s, the last one ends at 1.5 s and the panel closes at 1.9
  // s. The final waits stop at 1.85 s and 1.95 s, on either side of that.
  Build(100.0f, [](GameController& g) { g.startLevelMessage = {"one", "two", "three"}; });
  Step();
  EXPECT_TRUE(gc->loadingPanelStatic->activeSelf());
  EXPECT_EQ(gc->loadingPaneltext->text, "one");
  StepFor(0.5);
  EXPECT_EQ(gc->loadingPaneltext->text, "two");
  StepFor(0.5);
  EXPECT_EQ(gc->loadingPaneltext->text, "three");
  // 1.5 s of messages, then 0.4 s more.
  StepFor(0.85);
  EXPECT_TRUE(gc->loadingPanelStatic->activeSelf());
  EXPECT_TRUE(gc->gamePlayPanel->activeSelf());
  StepFor(0.1);
  EXPECT_FALSE(gc->loadingPanelStatic->activeSelf());
  EXPECT_FALSE(gc->gamePlayPanel->activeSelf());
  EXPECT_EQ(gc->loadingPanelMessageCounter, 0);
}

TEST_F(GameControllerTest, MissingLoadingPanelIsReported) {
  // Only the text is removed. The panel is still assigned, but it must stay hidden when there is
  // nowhere to write the messages.
  Build(100.0f, [](GameController& g) { g.loadingPaneltext.reset(); });
  Step();
  EXPECT_TRUE(LogContains("Loading panel or text is not assigned!"));
  EXPECT_FALSE(gc->loadingPanelStatic->activeSelf());
  // The rest of the start still runs.
  EXPECT_EQ(gc->currentState, State::isGamePlay);
}

// ---- leaving the level

TEST_F(GameControllerTest, NextLevelStoresTheNextLevelOnceAndLoadsTheCareerScene) {
  PrefsStore::SetInt(keys::kCurrentLevel, 3);
  Build(100.0f);
  Step();
  gc->callLevelClear();
  StepFor(8.5);  // panel up, then muted and frozen
  ASSERT_EQ(platform::Time::timeScale, 0.0f);
  gc->LevelClearOption(0);
  // The level must go from 3 to 4 and no further: counting the second tap as well would skip a
  // level.
  gc->LevelClearOption(0);  // a second tap while the loading panel comes up
  EXPECT_EQ(PrefsStore::GetInt(keys::kCurrentLevel), 4);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_TRUE(gc->loadingPanelAnimated->activeSelf());
  EXPECT_EQ(Transition().targetScene(), "CareerMode");
}

// The parameter is the whole way to the home choice, so the pause case can open its panel first.
class HomeTest : public GameControllerTest,
                 public ::testing::WithParamInterface<std::function<void(GameController&)>> {};

TEST_P(HomeTest, HomeChoicesGoToTheMenuWithoutChangingTheLevel) {
  PrefsStore::SetInt(keys::kCurrentLevel, 3);
  Build(100.0f);
  Step();
  GetParam()(*gc);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCurrentLevel), 3);
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  EXPECT_TRUE(gc->loadingPanelAnimated->activeSelf());
  EXPECT_EQ(Transition().targetScene(), "MainMenu");
}

// Option 2 means home on the pause, clear and failure panels alike.
INSTANTIATE_TEST_SUITE_P(Panels, HomeTest,
                         ::testing::Values(
                             [](GameController& g) {
                               g.PauseGame();
                               g.PauseGameOption(2);
                             },
                             [](GameController& g) { g.LevelClearOption(2); },
                             [](GameController& g) { g.LevelFailOption(2); }));

TEST_F(GameControllerTest, FailureChoiceZeroDoesNothing) {
  Build(1.5f);
  // The first tick leaves 0.5 s and fails the level, so the choice is made on a level that has
  // really ended.
  StepFor(1.0);
  gc->LevelFailOption(0);
  EXPECT_FALSE(gc->loadingPanelAnimated->activeSelf());
  EXPECT_FALSE(gc->loadingPanelStatic->activeSelf());
}

class GameControllerRestartTest : public GameControllerTest {
 protected:
  void SetUp() override {
    GameControllerTest::SetUp();
    platform::SceneCatalog::Register("MainMenu", [](platform::Scene&) {});
    // Loading the scene runs Build again and points gc at the new controller, which is how a
    // restart becomes visible to the test.
    platform::SceneCatalog::Register("CareerMode", [this](platform::Scene&) { Build(100.0f); });
    platform::SceneManager::LoadScene("CareerMode");
    // The requested load takes effect during a step, so gc is not ready before this.
    Step();
  }
};

// An additive load keeps the controller's scene active and its objects alive; replacing the scene
// would remove GameController and change the active name.
TEST_F(GameControllerTest, TheEnvironmentIsLoadedOnTopOfTheModeScene) {
  platform::SceneCatalog::Register("City",
                                   [](platform::Scene&) { platform::CreateGameObject("Roads"); });
  Build(100.0f, [](GameController& g) {
    g.load = true;
    g.EnvironmentToLoad = "City";
  });
  Step();
  EXPECT_TRUE(platform::SceneManager::GetSceneByName("City"));
  EXPECT_TRUE(platform::FindObject("Roads"));
  EXPECT_TRUE(platform::FindObject("GameController"));
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(GameControllerRestartTest, EveryRestartReloadsTheSameSceneAndStoresNothing) {
  std::vector<std::function<void(GameController&)>> restarts = {
      [](GameController& g) {
        g.PauseGame();
        g.PauseGameOption(1);
      },
      [](GameController& g) { g.LevelClearOption(1); },
      [](GameController& g) { g.LevelFailOption(1); },
  };
  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  for (std::size_t i = 0; i < restarts.size(); ++i) {
    SCOPED_TRACE(i);
    StepFor(2.0);
    // Kept only to compare addresses after the reload; it must not be dereferenced once the old
    // scene is gone.
    GameController* before = gc;
    // The snapshot is taken just before the restart, so anything the level's start wrote is
    // already in it and only the restart's own writes could differ.
    std::vector<PrefsStore::Entry> stored = PrefsStore::Entries();
    restarts[i](*gc);
    // Checked before the step, while gc still refers to the old controller whose static loading
    // panel was raised.
    EXPECT_TRUE(gc->loadingPanelStatic->activeSelf());
    Step();
    ASSERT_NE(gc, before);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "CareerMode");
    EXPECT_EQ(GameController::instance.get(), gc);
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    std::vector<PrefsStore::Entry> after = PrefsStore::Entries();
    // Asserts equal sizes first, because the loop below uses one index for both lists.
    ASSERT_EQ(after.size(), stored.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
      EXPECT_EQ(after[k].key, stored[k].key);
      EXPECT_EQ(after[k].i, stored[k].i);
      EXPECT_EQ(after[k].f, stored[k].f);
    }
  }
}

}  // namespace
