/*
 * Runs the career level director against a small scene built in code and checks what it logs,
 * shows and spawns, frame by frame. A test sets the stored preferences first, calls Build() with
 * its missions, then StartScene(), which finds the mission and spawns the bus. Most tests go on by
 * hand through showcutscene(), SkipInstruction() and one ServeStop() per stop, reading progress
 * back through ArmedStop(). Preferences and the director's static counters outlive a single
 * object, so they must be set before the first frame is stepped.
 */
#include "career/level_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "career/bus.h"
#include "career/cut_scene.h"
#include "career/game_controller.h"
#include "career/passenger.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"
#include "vehicle/light_controller.h"
#include "world/skybox_changer.h"

namespace {

using game::GameController;
using game::LevelController;
using game::PassengerLevelData;
using platform::GameObject;
using platform::PrefsStore;
using platform::Transform;
using platform::Vec3;
namespace keys = game::prefs_keys;

class LevelControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The counters are static, so a value left by one test would be seen by the next. Starting
    // from 7, which no test here expects, shows that the director resets them itself: the first
    // test reads Pickupnum as 0 after one frame.
    LevelController::Pickupnum = 7;
    LevelController::afterDropPlacement = 7;
    GameController::playerRef.reset();
    // The stored level counts from one and levelNo from zero, so 1 selects the mission with
    // levelNo 0. Tests for other levels overwrite this before Build().
    PrefsStore::SetInt(keys::kCurrentLevel, 1);
  }

  GameObject* Hidden(const std::string& name) {
    GameObject* go = Create(name);
    go->SetActive(false);
    return go;
  }

  Transform* Pose(const std::string& name, Vec3 at, float yaw = 0.0f) {
    Transform& t = Create(name)->transform();
    t.SetPositionAndRotation(at, platform::Euler(0.0f, yaw, 0.0f));
    return &t;
  }

  /// A mission with `picks` pickup and `drops` drop-off stops and a cast of `cast`;
  /// stop poses are named "pick<i>" and "drop<i>".
  PassengerLevelData Mission(int levelNo, int picks, int drops, int cast = 2) {
    PassengerLevelData m;
    m.levelNo = levelNo;
    m.instruction = "Go";
    m.busPosition = Pose("BusStart", {5.0f, 0.0f, -20.0f}, 90.0f);
    m.numOfPicks = picks;
    m.numOfDrops = drops;
    for (int i = 0; i < picks; ++i) {
      // Pickups stand at x = 100, 110 and so on, drop-offs at x = -100, -110 and so on. No two
      // stops of a mission share a position, which ArmedStop() relies on to tell them apart.
      m.pickTriggerPosition.push_back(Pose("pick" + std::to_string(i), {100.0f + i * 10, 0, 0}));
      game::PickupPositionsData stop;
      for (int k = 0; k < cast; ++k) {
        // Standing points keep the stop's x and spread along z: passenger 0 at z = 3, passenger 1
        // at z = 4. Each pickup gets one point per cast member, in cast order.
        stop.pickUpPoints.push_back(
            Pose("stand" + std::to_string(i) + std::to_string(k), {100.0f + i * 10, 0, 3.0f + k}));
      }
      m.pickUpPositions.push_back(stop);
    }
    for (int i = 0; i < drops; ++i) {
      m.dropTriggerPosition.push_back(Pose("drop" + std::to_string(i), {-100.0f - i * 10, 0, 0}));
    }
    for (int k = 0; k < cast; ++k) {
      m.MissionPassengers.push_back(
          Create("passenger" + std::to_string(k))->AddComponent<game::Passenger>());
    }
    return m;
  }

  /// A bus template with seats for four, head lights and a minimap camera.
  static platform::Template BusTemplate(const std::string& name) {
    // The lambda captures nothing and builds the whole bus under the root it is handed, so one
    // template can be instantiated more than once without sharing seats or lights.
    return {name, [](GameObject& root) {
              root.AddComponent<platform::VehicleController>();
              auto* bus = root.AddComponent<game::Bus>();
              for (int i = 0; i < 4; ++i) {
                GameObject* seat =
                    platform::CreateGameObject("Seat" + std::to_string(i), &root.transform());
                // Seats lie at local x = 0, 0.5, 1 and 1.5, all different, so a passenger put in
                // the wrong seat shows up as a wrong position. A cast larger than four would run
                // out of seats.
                seat->transform().SetLocalPosition(Vec3{0.5f * i, 1.0f, 0.0f});
                bus->InsideBusPositions.push_back(&seat->transform());
              }
              auto* lights = root.AddComponent<game::LightController>();
              lights->frontLights = platform::CreateGameObject("HeadLights", &root.transform());
              // The lamps start dark, so a lit lamp after the start is the work of the level's
              // weather.
              lights->frontLights->SetActive(false);
              platform::CreateGameObject("MinimapCam", &root.transform())
                  ->AddComponent<platform::MinimapCamera>();
            }};
  }

  /// The career scene's two directors and what they touch, built before anything wakes.
  void Build(std::vector<PassengerLevelData> missions,
             const std::function<void(LevelController&)>& configure = {}) {
    engine().BeginBuild();
    gc = Create("GameController")->AddComponent<GameController>();
    // Far longer than any test here steps, the longest being under a minute, so the clock does not
    // end a level by itself. Tests that need a loss call LevelFail().
    gc->presentLevelTimer = 500.0f;
    gc->gamePlayPanel = Create("HUD");
    gc->instructionPanel = Hidden("InstructionPanel");
    gc->instructionText = Create("InstructionText")->AddComponent<platform::Text>();
    gc->coinsSpread = Hidden("Coins");
    gc->confetti = Hidden("Confetti");
    gc->loadingPanelStatic = Hidden("Loading");
    gc->loadingPaneltext = Create("LoadingText")->AddComponent<platform::Text>();
    lc = Create("LevelController")->AddComponent<LevelController>();
    lc->missions = std::move(missions);
    // Both stop volumes start hidden, so ArmedStop() reads "none" until the director shows one.
    lc->PickUpTrigger = Hidden("PickUp");
    lc->PickUpTrigger->tag = "BoardingStop";
    lc->DropOffTrigger = Hidden("DropOff");
    lc->DropOffTrigger->tag = "UnboardingStop";
    lc->Buses = {BusTemplate("BusA"), BusTemplate("BusB")};
    GameObject* map = Hidden("Minimap");
    lc->Minimap = map->AddComponent<platform::MinimapRenderer>();
    GameObject* route = Hidden("Route");
    lc->Route = route->AddComponent<platform::MinimapRoute>();
    // Runs after the defaults are in place and before EndBuild(), so a test can replace any of
    // them and the director still wakes with the final values.
    if (configure) configure(*lc);
    engine().EndBuild();
  }

  /// Starts the scene and steps past the mission search.
  void StartScene() { StepFrames(2); }

  /// The name of the pose the shown stop volume sits on ("pick0", "drop1"), or "none".
  std::string ArmedStop() {
    // Needs a mission already found: call it after StartScene() in a scene whose level exists.
    const PassengerLevelData& m = *lc->_activeMission;
    std::string found = "none";
    auto match = [&](GameObject& volume, const std::vector<platform::Ref<Transform>>& poses) {
      if (!volume.activeSelf()) return;
      for (const auto& pose : poses) {
        // Compares positions exactly, which holds as long as the volume is placed by copying the
        // pose's position. A shown volume that sits on no pose of the mission also reads as
        // "none".
        if (pose->position() == volume.transform().position()) found = pose->objectName();
      }
    };
    match(*lc->PickUpTrigger, m.pickTriggerPosition);
    match(*lc->DropOffTrigger, m.dropTriggerPosition);
    return found;
  }

  /// What the bus does at a stop, seen from the director: the volume hides on entry and
  /// the director is told when the cast has finished.
  void ServeStop() {
    // Both volumes are hidden before the director is told, because that call may arm the next
    // stop. Hiding them afterwards would wipe out the stop just armed.
    lc->PickUpTrigger->SetActive(false);
    lc->DropOffTrigger->SetActive(false);
    lc->LevelSpecificDataForPassengers();
  }

  // Both stay null until Build() has run.
  GameController* gc = nullptr;
  LevelController* lc = nullptr;
};

// ---- finding the mission

TEST_F(LevelControllerTest, AMissionFoundAtOnceIsUsedOnlyOnTheNextFrame) {
  // Stored level 3 must pick levelNo 2, the second mission in the list, which shows that the
  // search goes by levelNo and not by place in the list.
  PrefsStore::SetInt(keys::kCurrentLevel, 3);
  Build({Mission(0, 1, 1), Mission(2, 1, 1)});
  Step();
  EXPECT_EQ(LevelController::Pickupnum, 0);
  EXPECT_EQ(lc->CurrentLevel, 2);
  ASSERT_TRUE(lc->_activeMission);
  EXPECT_EQ(lc->_activeMission->levelNo, 2);
  EXPECT_TRUE(lc->passengers.empty());
  EXPECT_FALSE(lc->Player);
  Step();
  EXPECT_EQ(lc->passengers.size(), 2u);
  EXPECT_TRUE(LogContains("Mission passengers loaded successfully"));
  EXPECT_TRUE(lc->Player);
}

TEST_F(LevelControllerTest, TheFirstMissionOfTheLevelWins) {
  PassengerLevelData first = Mission(0, 1, 1);
  // Same levelNo as the first mission but with another instruction and two pickups instead of one,
  // so the checks can tell which of them was taken.
  PassengerLevelData second = Mission(0, 2, 2);
  second.instruction = "Later duplicate";
  Build({first, second});
  StartScene();
  EXPECT_EQ(lc->_activeMission->instruction, "Go");
  EXPECT_EQ(lc->_activeMission->numOfPicks, 1);
}

TEST_F(LevelControllerTest, TheSearchGivesUpAfterThreeSeconds) {
  PrefsStore::SetInt(keys::kCurrentLevel, 11);  // after the last level: no mission exists
  PrefsStore::SetInt(keys::kMode, 1);
  Build({Mission(0, 1, 1)});
  // The two steps bracket the limit: nothing is logged at 2.9 seconds, and the message is there at
  // 3.1.
  StepFor(2.9);
  EXPECT_FALSE(LogContains("Failed to initialize the active mission within the time limit."));
  StepFor(0.2);
  EXPECT_TRUE(LogContains("Failed to initialize the active mission within the time limit."));
  EXPECT_FALSE(lc->_activeMission);
  EXPECT_FALSE(lc->Player);
  EXPECT_FALSE(GameController::playerRef);
  // The loading sequence still ends in the instruction step, which has nothing to type.
  EXPECT_TRUE(LogContains("Active mission or instruction is not set!"));
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
}

TEST_F(LevelControllerTest, AMissionThatAppearsWhileSearchingIsFound) {
  Build({});
  StepFor(1.0);
  // Added one second into the three-second search. It again takes two frames, one to find the
  // mission and one to use it.
  lc->missions.push_back(Mission(0, 1, 1));
  StepFrames(2);
  EXPECT_TRUE(lc->Player);
  EXPECT_FALSE(LogContains("Failed to initialize"));
}

TEST_F(LevelControllerTest, TheTestSwitchPlaysItsOwnLevelInCareerMode) {
  Build({Mission(0, 1, 1), Mission(6, 1, 1)}, [](LevelController& l) {
    // The stored level is still 1 from SetUp(), which would give levelNo 0. The switch overrides
    // it, and lvlTest is taken as a levelNo directly, without subtracting one.
    l.Test = true;
    l.lvlTest = 6;
  });
  StartScene();
  EXPECT_EQ(lc->CurrentLevel, 6);
  EXPECT_EQ(lc->_activeMission->levelNo, 6);
  EXPECT_EQ(PrefsStore::GetInt(keys::kMode), 1);
}

// ---- the bus

TEST_F(LevelControllerTest, TheSelectedBusSpawnsAtTheMissionPoseAndIsPublished) {
  PrefsStore::SetInt(keys::kSelectedBus, 1);
  // A slowed clock, as a paused or slow-motion scene might leave behind; the start has to put it
  // back to 1.
  platform::Time::timeScale = 0.5f;
  auto* camera = Create("PlayerCamera")->AddComponent<platform::VehicleCamera>();
  Build({Mission(0, 1, 1)});
  StartScene();
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  ASSERT_TRUE(lc->Player);
  EXPECT_EQ(lc->Player->name, "BusB");
  EXPECT_TRUE(lc->Player->activeSelf());
  Transform& start = *lc->_activeMission->busPosition;
  EXPECT_EQ(lc->Player->transform().position(), start.position());
  // Rotations are compared by the angle between them, as rounding may change their components
  // slightly.
  EXPECT_LT(platform::Angle(lc->Player->transform().rotation(), start.rotation()), 0.01f);
  EXPECT_EQ(GameController::playerRef.get(), lc->Player.get());
  EXPECT_EQ(gc->playerVehicle.get(), lc->Player->GetComponent<platform::VehicleController>());
  EXPECT_EQ(gc->playerCamera.get(), camera);
}

class BusIndexTest : public LevelControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(BusIndexTest, ABusIndexOutsideTheListDrivesBusZeroWithAWarning) {
  const int selected = GetParam();
  PrefsStore::SetInt(keys::kSelectedBus, selected);
  Build({Mission(0, 1, 1)});
  StartScene();
  EXPECT_TRUE(LogContains("Saved bus " + std::to_string(selected) +
                          " is not one of the game's buses; bus 0 is driven instead"));
  ASSERT_TRUE(lc->Player);
  EXPECT_EQ(lc->Player->name, "BusA");
  EXPECT_EQ(GameController::playerRef.get(), lc->Player.get());
}

// The list holds two buses, so 2 is the first index past its end. The negative values catch a
// check that tests the upper bound alone, down to the smallest int.
INSTANTIATE_TEST_SUITE_P(OutOfRange, BusIndexTest,
                         ::testing::Values(2, -1, std::numeric_limits<int>::min()));

TEST_F(LevelControllerTest, AMissionWithoutABusPositionSpawnsNothing) {
  PassengerLevelData m = Mission(0, 1, 1);
  m.busPosition.reset();
  Build({m});
  StartScene();
  EXPECT_TRUE(LogContains("Bus position is not set for the active mission!"));
  EXPECT_FALSE(lc->Player);
}

TEST_F(LevelControllerTest, AnEmptyBusTemplateIsReported) {
  // The list has one entry, so the index 0 is valid and the failure comes from the template, which
  // has nothing to build.
  Build({Mission(0, 1, 1)}, [](LevelController& l) { l.Buses = {platform::Template{}}; });
  StartScene();
  EXPECT_TRUE(LogContains("Failed to instantiate the player vehicle!"));
  EXPECT_FALSE(lc->Player);
}

// ---- weather

struct WeatherCase {
  int levelNo;
  // Rain is checked twice: rainAtStart once the bus has spawned, rainWhenStarted after the
  // instruction is skipped.
  bool evening, night, rainAtStart, rainWhenStarted, headLights;
};

class WeatherTest : public LevelControllerTest,
                    public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTest, LevelsBringTheirOwnSkyAndRain) {
  const WeatherCase& c = GetParam();
  platform::Device::OverrideMemoryMB(4096);
  PrefsStore::SetInt(keys::kCurrentLevel, c.levelNo + 1);
  // The counters are shared pointers captured by value, so the listeners keep them alive even if
  // the sky outlives the test body. Counting, not flagging, also catches a sky that is applied
  // twice.
  auto evening = std::make_shared<int>(0);
  auto night = std::make_shared<int>(0);
  // The sky gets a build section of its own, closed before Build() opens the next, so it already
  // exists when the director starts.
  engine().BeginBuild();
  auto* sky = Create("Sky")->AddComponent<game::SkyboxChanger>();
  sky->EveningSkybox.myEvent.AddListener([evening] { ++*evening; });
  sky->NightSkybox.myEvent.AddListener([night] { ++*night; });
  engine().EndBuild();
  Build({Mission(c.levelNo, 1, 1)});
  StartScene();
  EXPECT_EQ(*evening, c.evening ? 1 : 0);
  EXPECT_EQ(*night, c.night ? 1 : 0);
  EXPECT_EQ(sky->isRaining, c.rainAtStart);
  auto* lights = lc->Player->GetComponent<game::LightController>();
  EXPECT_EQ(lights->isLightOn, c.headLights);
  EXPECT_EQ(lights->frontLights->activeSelf(), c.headLights);
  lc->showcutscene();
  lc->SkipInstruction();
  EXPECT_EQ(sky->isRaining, c.rainWhenStarted);
}

// Level 5 is a rainy night with head lights from the start, level 2 a dry evening. Level 4 keeps
// its sky and gets rain when the player starts driving, and level 0 changes nothing.
INSTANTIATE_TEST_SUITE_P(Levels, WeatherTest,
                         ::testing::Values(WeatherCase{5, false, true, true, true, true},
                                           WeatherCase{2, true, false, false, false, false},
                                           WeatherCase{4, false, false, false, true, false},
                                           WeatherCase{0, false, false, false, false, false}));

// ---- cut-scene and instruction

TEST_F(LevelControllerTest, TheCutSceneRunsBeforeTheInstruction) {
  Build({Mission(0, 1, 1)}, [this](LevelController& l) {
    GameObject* cut = Hidden("CutScene0");
    // With two seconds of cut-scene, the checks at 1.9 and 2.1 seconds fall just before and just
    // after its end.
    cut->AddComponent<game::CutScene>()->duration = 2.0f;
    l.startingCutscenes = {cut};
  });
  StartScene();
  lc->showcutscene();
  GameObject& cut = *lc->startingCutscenes[0];
  EXPECT_TRUE(cut.activeSelf());
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  StepFor(1.9);
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  StepFor(0.2);
  EXPECT_FALSE(cut.activeSelf());
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
}

TEST_F(LevelControllerTest, SkippingTheCutSceneGoesStraightToTheInstruction) {
  Build({Mission(0, 1, 1)}, [this](LevelController& l) {
    GameObject* cut = Hidden("CutScene0");
    cut->AddComponent<game::CutScene>()->duration = 10.0f;
    l.startingCutscenes = {cut};
  });
  StartScene();
  lc->showcutscene();
  auto* cut = lc->startingCutscenes[0]->GetComponent<game::CutScene>();
  cut->Skip();
  EXPECT_FALSE(lc->startingCutscenes[0]->activeSelf());
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
  // The player closes the instruction; the cut-scene's own timer must not bring it back.
  lc->SkipInstruction();
  StepFor(11.0);
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
}

class NoCutSceneTest : public LevelControllerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoCutSceneTest, AMissingOrEmptyCutSceneGoesStraightToTheInstruction) {
  // Both cases must be handled without reading a cut-scene that is not there. Entry 0 belongs to
  // another level and has to stay hidden.
  const bool emptyEntry = GetParam();
  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  Build({Mission(1, 0, 1)}, [&](LevelController& l) {
    // Level 2 (levelNo 1): either no entry at index 1, or an empty one.
    l.startingCutscenes = {Hidden("CutScene0")};
    if (emptyEntry) l.startingCutscenes.push_back({});
  });
  StartScene();
  lc->showcutscene();
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
  EXPECT_FALSE(lc->startingCutscenes[0]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Entries, NoCutSceneTest, ::testing::Bool());

TEST_F(LevelControllerTest, TheInstructionIsTypedACharacterEveryNinetyMilliseconds) {
  PassengerLevelData m = Mission(0, 1, 1);
  // The escapes are the two UTF-8 bytes of one accented letter, so typing byte by byte would show
  // half a character. The escape ends at the "m" because that is no hex digit.
  m.instruction = "Pick up \xC3\xA9mile";
  frameTime = 0.01f;  // nine frames a character
  Build({m});
  StartScene();
  lc->showcutscene();
  // The first character appears at once and character n after (n - 1) * 0.09 seconds: the second
  // at 0.09, the accented ninth at 0.72, the tenth at 0.81. The check at 0.75 seconds therefore
  // sees nine, and the last of the thirteen is typed by 1.08.
  EXPECT_EQ(gc->instructionText->text, "P");
  StepFor(0.1);
  EXPECT_EQ(gc->instructionText->text, "Pi");
  StepFor(0.65);
  EXPECT_EQ(gc->instructionText->text, "Pick up \xC3\xA9");
  StepFor(1.0);
  EXPECT_EQ(gc->instructionText->text, m.instruction);
}

TEST_F(LevelControllerTest, SkippingTheInstructionStartsTheLevel) {
  Create("Traffic")->AddComponent<platform::TrafficSystem>();
  Build({Mission(0, 1, 1)});
  StartScene();
  StepFor(0.5);  // the loading panel has closed, and the HUD with it
  ASSERT_FALSE(gc->gamePlayPanel->activeSelf());
  lc->showcutscene();
  StepFor(0.2);
  EXPECT_FALSE(LogContains("no road graph"));
  lc->SkipInstruction();
  // The traffic is started: in this scene without roads it says so.
  EXPECT_TRUE(LogContains("no road graph"));
  std::string typed = gc->instructionText->text;
  StepFor(1.0);
  EXPECT_EQ(gc->instructionText->text, typed);
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  EXPECT_TRUE(gc->gamePlayPanel->activeSelf());
  EXPECT_EQ(ArmedStop(), "pick0");
  // Counts the pickups armed so far, not those served: the first stop is shown and the counter
  // already stands at 1.
  EXPECT_EQ(LevelController::Pickupnum, 1);
  EXPECT_TRUE(lc->Route->gameObject().activeSelf());
  EXPECT_EQ(lc->Route->startPoint.transform.get(), &lc->Player->transform());
  EXPECT_EQ(lc->Route->destinationPoint.transform.get(),
            lc->_activeMission->pickTriggerPosition[0].get());
  EXPECT_TRUE(lc->Minimap->gameObject().activeSelf());
  EXPECT_TRUE(lc->Minimap->minimapCamera);
  // A second tap does not arm the stops one ahead.
  lc->SkipInstruction();
  EXPECT_EQ(LevelController::Pickupnum, 1);
  EXPECT_EQ(ArmedStop(), "pick0");
}

TEST_F(LevelControllerTest, AnInstructionLeftUpUntilTheClockRanOutNeverStartsTheLevel) {
  Build({Mission(0, 1, 1)});
  StartScene();
  StepFor(0.5);
  lc->showcutscene();
  // The level is lost while the instruction is still open. Closing it must then hide the panel
  // without bringing back the HUD or arming a stop.
  gc->LevelFail();
  lc->SkipInstruction();
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  EXPECT_FALSE(gc->gamePlayPanel->activeSelf());
  EXPECT_EQ(ArmedStop(), "none");
}

TEST_F(LevelControllerTest, ALevelWithoutAnInstructionNeverStarts) {
  PassengerLevelData m = Mission(0, 1, 1);
  m.instruction.clear();
  Build({m});
  StartScene();
  lc->showcutscene();
  EXPECT_TRUE(LogContains("Active mission or instruction is not set!"));
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  StepFor(2.0);
  EXPECT_EQ(ArmedStop(), "none");
}

TEST_F(LevelControllerTest, AMissingInstructionPanelIsReported) {
  Build({Mission(0, 1, 1)});
  // Cleared after the build but before the first frame, so the director meets the gap when it
  // tries to show the instruction.
  gc->instructionPanel.reset();
  StartScene();
  lc->showcutscene();
  EXPECT_TRUE(LogContains("Instruction panel or text is not assigned!"));
}

// ---- stop order

struct StopOrderCase {
  // Becomes the suffix of the test's name, so it may hold only characters valid in an identifier.
  const char* name;
  int levelNo, picks, drops;
  std::vector<std::string> stops;
  const char* finished;
};

class StopOrderTest : public LevelControllerTest,
                      public ::testing::WithParamInterface<StopOrderCase> {};

TEST_P(StopOrderTest, StopsAreServedInTheLevelsOrder) {
  const StopOrderCase& c = GetParam();
  PrefsStore::SetInt(keys::kCurrentLevel, c.levelNo + 1);
  Build({Mission(c.levelNo, c.picks, c.drops)});
  StartScene();
  lc->showcutscene();
  lc->SkipInstruction();
  std::vector<std::string> served;
  // The cap of ten rounds ends the loop if the level never clears; the longest order here has
  // three stops. The last ServeStop() sets the pending clear, so no "none" is recorded.
  for (int guard = 0; guard < 10 && !gc->isClearPending(); ++guard) {
    served.push_back(ArmedStop());
    ServeStop();
  }
  EXPECT_EQ(served, c.stops);
  EXPECT_TRUE(gc->isClearPending());
  EXPECT_TRUE(LogContains(c.finished));
  EXPECT_TRUE(gc->confetti->activeSelf());
  // The reward is paid after the clear's wait, which is over by 3.1 seconds.
  StepFor(3.1);
  EXPECT_TRUE(PrefsStore::GetInt(keys::kCoins) > 0);
}

// The closing log line tells which of the two orders the director followed.
const char* kPickFirstDone = "Mission of picking passengers first is completed here.";
const char* kDropFirstDone = "Mission of dropping passengers first is completed here.";

// The order follows the level and not the stop counts: levels 8 and 9 both have one pickup and one
// drop-off, yet 8 picks up first and 9 drops first.
INSTANTIATE_TEST_SUITE_P(
    Levels, StopOrderTest,
    ::testing::Values(
        StopOrderCase{"PickTwiceDropOnce", 0, 2, 1, {"pick0", "pick1", "drop0"}, kPickFirstDone},
        StopOrderCase{"PickOnceDropOnce", 8, 1, 1, {"pick0", "drop0"}, kPickFirstDone},
        StopOrderCase{"DropOnlyLevel", 1, 0, 2, {"drop0", "drop1"}, kDropFirstDone},
        StopOrderCase{"DropThenPick", 9, 1, 1, {"drop0", "pick0"}, kDropFirstDone}),
    [](const ::testing::TestParamInfo<StopOrderCase>& p) { return std::string(p.param.name); });

// The level's progression line tells the game time the player drove it: from the start to the
// last stop served (not the clear's wait after it), or to the clock running out.
TEST_F(LevelControllerTest, TheLevelsEndIsLoggedWithTheTimeItWasPlayed) {
  Build({Mission(0, 1, 1)});
  StartScene();
  lc->showcutscene();
  StepFor(2.0);  // reading the instruction is no driving
  lc->SkipInstruction();
  StepFor(20.0);
  ServeStop();
  StepFor(21.0);
  ServeStop();
  ASSERT_TRUE(gc->isClearPending());
  StepFor(3.1);
  EXPECT_TRUE(LogContains("Level Progression Event : Level 1 : Complete in 41 seconds"));
  // 20 + 21 = 41: neither the two seconds of reading before the start nor the 3.1 seconds after
  // the last stop are counted.
  EXPECT_EQ(lc->SecondsPlayed(), 41);
}

TEST_F(LevelControllerTest, ALevelLostToTheClockIsLoggedWithTheTimeItWasPlayed) {
  Build({Mission(0, 1, 1)});
  StartScene();
  lc->showcutscene();
  lc->SkipInstruction();
  StepFor(12.0);
  gc->LevelFail();
  EXPECT_TRUE(LogContains("Level Progression Event : Level 1 : Fail in 12 seconds"));
}

TEST_F(LevelControllerTest, LevelsAfterTheTenthArmNoStop) {
  PrefsStore::SetInt(keys::kCurrentLevel, 11);
  // A mission for this level does exist, unlike in the search test, so the bus spawns and the
  // instruction closes as usual. What is missing is a stop order, so serving a stop does not clear
  // the level either.
  Build({Mission(10, 1, 1)});
  StartScene();
  lc->showcutscene();
  lc->SkipInstruction();
  EXPECT_EQ(ArmedStop(), "none");
  ServeStop();
  EXPECT_FALSE(gc->isClearPending());
}

// ---- placing the cast

TEST_F(LevelControllerTest, TheCastWaitsAtEachPickupStopsStandingPoints) {
  Build({Mission(0, 2, 1, 3)});
  StartScene();
  // Hidden first, so that finding them active later proves the director shows the cast when it
  // places them.
  for (const auto& p : lc->passengers) p->gameObject().SetActive(false);
  lc->showcutscene();
  lc->SkipInstruction();
  const auto& points = lc->_activeMission->pickUpPositions[0].pickUpPoints;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lc->passengers[i]->transform().position(), points[i]->position()) << i;
    EXPECT_TRUE(lc->passengers[i]->gameObject().activeSelf()) << i;
  }
  // Boarded: parented to the bus, as the bus leaves them. The next pickup takes them off it.
  for (const auto& p : lc->passengers) p->transform().SetParent(&lc->Player->transform());
  ServeStop();
  const auto& next = lc->_activeMission->pickUpPositions[1].pickUpPoints;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lc->passengers[i]->transform().parent(), nullptr) << i;
    EXPECT_EQ(lc->passengers[i]->transform().position(), next[i]->position()) << i;
  }
}

TEST_F(LevelControllerTest, MoreStandingPointListsThanPickupsIsReported) {
  PassengerLevelData m = Mission(0, 1, 1);
  // Two lists of standing points against one pickup. The mismatch is logged, yet the pickup still
  // counts as armed.
  m.pickUpPositions.push_back(m.pickUpPositions[0]);
  Build({m});
  StartScene();
  lc->showcutscene();
  lc->SkipInstruction();
  EXPECT_TRUE(LogContains("No passengers involved in this mission."));
  EXPECT_EQ(LevelController::Pickupnum, 1);
}

TEST_F(LevelControllerTest, ADropFirstLevelStartsWithTheCastSeatedInTheBus) {
  PassengerLevelData m = Mission(1, 0, 2);
  m.dropAtMultipleStops = true;
  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  Build({m});
  StartScene();
  lc->showcutscene();
  lc->SkipInstruction();
  auto* bus = lc->Player->GetComponent<game::Bus>();
  // Passenger i takes seat i. World positions are compared with a small tolerance because they
  // pass through the turned bus's transform and pick up rounding.
  for (std::size_t i = 0; i < lc->passengers.size(); ++i) {
    Transform& t = lc->passengers[i]->transform();
    EXPECT_EQ(t.parent(), &lc->Player->transform()) << i;
    EXPECT_LT(glm::distance(t.position(), bus->InsideBusPositions[i]->position()), 1e-4f) << i;
  }
  // Like Pickupnum, this counts drop-offs as they are armed: 1 at the start, 2 once the first is
  // served. Serving the second leaves none, and the level clears.
  EXPECT_EQ(LevelController::afterDropPlacement, 1);
  ServeStop();
  EXPECT_EQ(LevelController::afterDropPlacement, 2);
  ServeStop();
  EXPECT_TRUE(gc->isClearPending());
}

// ---- coin burst

TEST_F(LevelControllerTest, CoinBurstShowsHalfASecondLaterForTwoAndAHalfSeconds) {
  Build({Mission(0, 1, 1)});
  StartScene();
  lc->ShowCoins();
  // The checks fall at 0.45, 0.55, 2.95 and 3.05 seconds, on either side of the burst's start at
  // 0.5 and its end at 3.0.
  StepFor(0.45);
  EXPECT_FALSE(gc->coinsSpread->activeSelf());
  StepFor(0.1);
  EXPECT_TRUE(gc->coinsSpread->activeSelf());
  StepFor(2.4);
  EXPECT_TRUE(gc->coinsSpread->activeSelf());
  StepFor(0.1);
  EXPECT_FALSE(gc->coinsSpread->activeSelf());
}

// ---- the opening, end to end

TEST_F(LevelControllerTest, TheCareerOpeningRunsMessagesThenInstruction) {
  PrefsStore::SetInt(keys::kMode, 1);
  Build({Mission(0, 1, 1)});
  // Set before the first frame, so the loading sequence sees both messages.
  gc->startLevelMessage = {"a", "b"};
  Step();
  EXPECT_TRUE(gc->loadingPanelStatic->activeSelf());
  // No test code calls showcutscene() here: the loading sequence must reach the instruction by
  // itself, between 1.3 and 1.5 seconds after the first frame.
  StepFor(1.3);
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  StepFor(0.2);
  EXPECT_FALSE(gc->loadingPanelStatic->activeSelf());
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
  // Checks just the first letter of "Go", since how much is typed by now depends on the frame. On
  // an empty text substr(0, 1) returns an empty string, so the check fails without throwing.
  EXPECT_EQ(gc->instructionText->text.substr(0, 1), "G");
}

}  // namespace
