/*
 * Checks how free driving starts and runs, by building a small scene in code and stepping the
 * engine through it. Build creates the objects and fills in their fields; the first Step runs the
 * mode's start, which picks a bus and a spawn point, hands the bus to the controller, begins
 * typing the instruction and chooses the weather. Tests that need a different start change the
 * scene between those two calls. The sky presets write their names into one list as they are
 * applied, so a test can read which looks came up and in what order.
 */
#include "modes/free_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/game_controller.h"
#include "platform/present/camera_blender.h"
#include "platform/present/material.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace {

using game::FreeMode;
using game::GameController;
using game::SkyboxChanger;
using platform::GameObject;
using platform::PrefsStore;
using platform::Vec3;
namespace keys = game::prefs_keys;

// Clears the static state that would otherwise outlive a test, and holds the scene builder with
// raw, non-owning pointers to the parts that tests look at. The pointers are valid from Build
// until the engine is reset.
class FreeModeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The memory figure and the road graph belong to the process, not to the scene, so TearDown
    // has to undo both or the next test would inherit them.
    platform::Device::OverrideMemoryMB(4096);
    GameController::playerRef.reset();
    platform::RoadGraph::current = platform::RoadGraph::Grid(2, 2, 100.0f);
  }
  void TearDown() override {
    platform::RoadGraph::current.Clear();
    platform::Device::OverrideMemoryMB(std::nullopt);
    EngineTest::TearDown();
  }

  // The bus starts with control off and its camera settings disabled, so a test that later finds
  // them on knows the code under test switched them.
  static platform::Template Bus(const std::string& name) {
    return {name, [](GameObject& root) {
              root.AddComponent<platform::VehicleController>()->canControl = false;
              root.AddComponent<game::VehicleCameraConfig>()->SetEnabled(false);
            }};
  }

  // Starts inactive, so finding the object active later proves that something showed it.
  GameObject* Hidden(const std::string& name) {
    GameObject* go = Create(name);
    go->SetActive(false);
    return go;
  }

  // The listener copies the name and appends it on each firing. A look applied twice therefore
  // appears twice, which lets tests check that a look was chosen exactly once.
  void AddPreset(game::SkyBoxData& preset, const std::string& name) {
    preset.mySkybox = std::make_shared<platform::Material>(name);
    preset.myEvent.AddListener([this, name] { looks.push_back(name); });
  }

  /// The free-driving scene in small: the controller's panels, three spawn points, two
  /// buses, the weather with its three looks, a camera and the traffic.
  void Build(std::string instruction = "Drive!") {
    // Fields are filled in between BeginBuild and EndBuild so that components do not wake up half
    // configured.
    engine().BeginBuild();
    camera = Create("Camera")->AddComponent<platform::VehicleCamera>();
    gc = Create("GameController")->AddComponent<GameController>();
    gc->presentLevelTimer = 1.0e7f;
    gc->gamePlayPanel = Hidden("HUD");
    gc->instructionPanel = Hidden("InstructionPanel");
    gc->instructionText = Create("InstructionText")->AddComponent<platform::Text>();
    gc->coinsSpread = Hidden("Coins");
    gc->camBrain = Create("Blender")->AddComponent<platform::CameraBlender>();
    sky = Create("Weather")->AddComponent<SkyboxChanger>();
    AddPreset(sky->DaySkybox, "day");
    AddPreset(sky->EveningSkybox, "evening");
    AddPreset(sky->NightSkybox, "night");
    traffic = Create("Traffic")->AddComponent<platform::TrafficSystem>();
    traffic->carCount = 1;
    mode = Create("FreeMode")->AddComponent<FreeMode>();
    mode->Buses = {Bus("BusA"), Bus("BusB")};
    for (int i = 0; i < 3; ++i) {
      GameObject* point = Create("Spawn" + std::to_string(i));
      // The points stand at x = 0, 40 and 80 and face 0, 90 and 180 degrees. No two share a
      // position or a heading, so the pose of the bus tells which one was drawn.
      point->transform().SetPositionAndRotation(Vec3{40.0f * i, 0.0f, 10.0f},
                                                platform::Euler(0.0f, 90.0f * i, 0.0f));
      mode->randPositions.emplace_back(&point->transform());
    }
    mode->instruction = std::move(instruction);
    engine().EndBuild();
  }

  // Finds the spawn point by exact position, so it has to be called before the bus has moved, and
  // Player must be set. Gives -1 when the bus stands on none of the points.
  int SpawnIndex() const {
    for (std::size_t i = 0; i < mode->randPositions.size(); ++i) {
      if (mode->randPositions[i]->position() == mode->Player->transform().position()) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  platform::VehicleCamera* camera = nullptr;
  GameController* gc = nullptr;
  SkyboxChanger* sky = nullptr;
  platform::TrafficSystem* traffic = nullptr;
  FreeMode* mode = nullptr;
  // Build does not empty this list; a test that builds repeatedly or wants only the later looks
  // must clear it.
  std::vector<std::string> looks;
};

// ---- the bus

TEST_F(FreeModeTest, TheSelectedBusStartsOnASpawnPointAndIsHandedToTheController) {
  PrefsStore::SetInt(keys::kSelectedBus, 1);
  // An unusual time scale is left behind on purpose: the start has to put it back to 1.
  platform::Time::timeScale = 0.25f;
  Build();
  Step();
  EXPECT_EQ(platform::Time::timeScale, 1.0f);
  ASSERT_TRUE(mode->Player);
  EXPECT_EQ(mode->Player->name, "BusB");
  const int spawn = SpawnIndex();
  // Has to be an ASSERT, since -1 cast to an unsigned index below would read far outside the list.
  ASSERT_GE(spawn, 0);
  EXPECT_LT(platform::Angle(mode->Player->transform().rotation(),
                            mode->randPositions[static_cast<std::size_t>(spawn)]->rotation()),
            0.01f);
  EXPECT_EQ(GameController::playerRef.get(), mode->Player.get());
  EXPECT_EQ(gc->playerVehicle.get(), mode->Player->GetComponent<platform::VehicleController>());
  EXPECT_EQ(gc->playerCamera.get(), camera);
}

TEST_F(FreeModeTest, EverySpawnPointIsDrawnOverManyStarts) {
  // One counter for each spawn point. With 40 fixed seeds a point is expected about 13 times, and
  // the outcome is the same on each run.
  std::vector<int> drawn(3, 0);
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    platform::Engine::Get().Reset();
    // Seeding comes after the reset and before the build, so the start draws from a known state.
    platform::Random::InitState(seed);
    // Instance keeps the first mode it was given, so the one from the previous round must be
    // dropped before a new scene is built.
    FreeMode::Instance.reset();
    Build();
    Step();
    const int spawn = SpawnIndex();
    ASSERT_GE(spawn, 0) << "seed " << seed;
    ++drawn[static_cast<std::size_t>(spawn)];
  }
  for (int count : drawn) EXPECT_GT(count, 0);
}

class FreeModeBusIndexTest : public FreeModeTest, public ::testing::WithParamInterface<int> {};

TEST_P(FreeModeBusIndexTest, ASavedBusOutsideTheListIsRefusedAndBusZeroDrives) {
  PrefsStore::SetInt(keys::kSelectedBus, GetParam());
  Build();
  Step();
  EXPECT_TRUE(LogContains("Saved \"SelectedBus\" " + std::to_string(GetParam()) +
                          " is not one of the 2 vehicles of this scene; vehicle 0 is used"));
  ASSERT_TRUE(mode->Player);
  EXPECT_EQ(mode->Player->name, "BusA");
}

// With two buses the valid indexes are 0 and 1: 2 is the first one past the end, 99 lies far
// outside and -1 lies below the range.
INSTANTIATE_TEST_SUITE_P(Indexes, FreeModeBusIndexTest, ::testing::Values(2, 99, -1));

TEST_F(FreeModeTest, ABusAlreadyInTheSceneStaysWhereItIs) {
  Build();
  // The bus is placed away from the three spawn points and made inactive, so both an unwanted move
  // and a missing activation would show.
  GameObject* parked =
      platform::Instantiate(Bus("Parked"), Vec3{-7.0f, 0.0f, -7.0f}, platform::kIdentity);
  parked->SetActive(false);
  mode->Player = parked;
  Step();
  EXPECT_EQ(mode->Player.get(), parked);
  EXPECT_TRUE(parked->activeSelf());
  EXPECT_EQ(parked->transform().position(), (Vec3{-7.0f, 0.0f, -7.0f}));
  EXPECT_EQ(GameController::playerRef.get(), parked);
}

TEST_F(FreeModeTest, NoSpawnPointMeansNoBusAndAnErrorLine) {
  Build();
  // The points are removed after Build but before the first Step, which is when the start looks
  // for them.
  mode->randPositions.clear();
  Step();
  EXPECT_FALSE(mode->Player);
  EXPECT_FALSE(GameController::playerRef);
  EXPECT_TRUE(LogContains("Free mode has no bus or no spawn point to start from"));
}

// ---- the instruction

TEST_F(FreeModeTest, TheInstructionIsTypedOneCharacterEvery90Milliseconds) {
  // Frames of 10 ms divide the 90 ms interval into nine, so each wait below ends close to the
  // moment the next character is due.
  frameTime = 0.01f;
  Build("Go\xC3\xA9!");  // a two-byte character is typed whole
  Step();
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
  EXPECT_EQ(gc->instructionText->text, "G");
  StepFor(0.09);
  EXPECT_EQ(gc->instructionText->text, "Go");
  StepFor(0.09);
  EXPECT_EQ(gc->instructionText->text, "Go\xC3\xA9");
  // Far longer than the one character left needs, so the panel is checked after typing has ended.
  StepFor(0.5);
  EXPECT_EQ(gc->instructionText->text, "Go\xC3\xA9!");
  EXPECT_TRUE(gc->instructionPanel->activeSelf()) << "the panel waits for the skip";
}

TEST_F(FreeModeTest, SkippingWhileTypingStopsTheTextAndStartsTheDrive) {
  Build("A long instruction");
  // The text has 18 characters and would take about 1.5 seconds, so after 0.2 seconds it is still
  // being typed. If the skip failed to stop it, the full second stepped afterwards would add about
  // eleven more characters.
  StepFor(0.2);
  const std::string typed = gc->instructionText->text;
  auto* config = mode->Player->GetComponent<game::VehicleCameraConfig>();
  // The state before the skip is checked too, so the later checks show that the skip itself made
  // the change.
  EXPECT_FALSE(config->enabled());
  EXPECT_FALSE(traffic->running());
  mode->SkipInstruction();
  StepFor(1.0);
  EXPECT_EQ(gc->instructionText->text, typed);
  EXPECT_FALSE(gc->instructionPanel->activeSelf());
  EXPECT_TRUE(gc->gamePlayPanel->activeSelf());
  EXPECT_TRUE(config->enabled());
  EXPECT_TRUE(traffic->running());
  EXPECT_EQ(gc->camBrain->defaultBlend.style, platform::CameraBlender::BlendStyle::EaseIn);
  EXPECT_FLOAT_EQ(gc->camBrain->defaultBlend.time, 2.0f);
  EXPECT_TRUE(LogContains("The camera's default blend is now EaseIn"));
}

TEST_F(FreeModeTest, AnEmptyInstructionOpensAnEmptyPanelAndSkippingStillDrives) {
  Build("");
  // Old text is planted after Build, so an empty result means the start cleared it.
  gc->instructionText->text = "left over";
  StepFrames(3);
  EXPECT_TRUE(gc->instructionPanel->activeSelf());
  EXPECT_EQ(gc->instructionText->text, "");
  mode->SkipInstruction();
  Step();
  EXPECT_TRUE(gc->gamePlayPanel->activeSelf());
  EXPECT_TRUE(traffic->running());
}

// ---- the coin burst

TEST_F(FreeModeTest, TheCoinBurstShowsAfterHalfASecondForTwoAndAHalf) {
  frameTime = 0.05f;
  Build();
  Step();
  mode->ShowCoins();
  // The burst should show from 0.5 to 3.0 seconds after the call. The checks fall at 0.45, 0.55,
  // 2.95 and 3.05 seconds, one frame on either side of both edges.
  StepFor(0.45);
  EXPECT_FALSE(gc->coinsSpread->activeSelf());
  StepFor(0.1);
  EXPECT_TRUE(gc->coinsSpread->activeSelf());
  StepFor(2.4);
  EXPECT_TRUE(gc->coinsSpread->activeSelf());
  StepFor(0.1);
  EXPECT_FALSE(gc->coinsSpread->activeSelf());
}

// ---- the weather

struct FreeModeWeatherCase {
  int draw;
  // The sky presets expected to fire, in order; an empty list means the draw leaves the time of
  // day alone.
  std::vector<std::string> looks;
  bool raining;
};

class FreeModeWeatherTest : public FreeModeTest,
                            public ::testing::WithParamInterface<FreeModeWeatherCase> {};

TEST_P(FreeModeWeatherTest, EachDrawGivesItsTimeOfDayAndRain) {
  const FreeModeWeatherCase& c = GetParam();
  Build();
  Step();
  // The start has already made a weather draw of its own, so its look and its rain are wiped
  // before the chosen draw is applied.
  looks.clear();
  sky->isRaining = false;
  FreeMode::RandomWeather(c.draw);
  EXPECT_EQ(looks, c.looks) << "draw " << c.draw;
  EXPECT_EQ(sky->isRaining, c.raining) << "draw " << c.draw;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, FreeModeWeatherTest,
    ::testing::Values(
        FreeModeWeatherCase{0, {}, false}, FreeModeWeatherCase{1, {"night"}, true},
        FreeModeWeatherCase{2, {"night"}, true}, FreeModeWeatherCase{3, {}, false},
        FreeModeWeatherCase{4, {}, true}, FreeModeWeatherCase{5, {}, true},
        FreeModeWeatherCase{6, {"night"}, false}, FreeModeWeatherCase{7, {"night"}, false},
        FreeModeWeatherCase{8, {"evening"}, true}, FreeModeWeatherCase{9, {}, false},
        FreeModeWeatherCase{10, {"evening"}, false}, FreeModeWeatherCase{11, {"evening"}, false},
        FreeModeWeatherCase{12, {"day"}, false}, FreeModeWeatherCase{13, {"evening"}, true},
        FreeModeWeatherCase{14, {}, false}));

TEST_F(FreeModeTest, TheStartDrawsItsWeatherFromAllFifteen) {
  // Over many starts every kind of weather turns up, rain among them.
  int rainy = 0;
  // Counts starts that neither changed the look nor brought rain; a draw such as 4, which only
  // rains, is not among them.
  int unchanged = 0;
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    platform::Engine::Get().Reset();
    platform::Random::InitState(seed);
    FreeMode::Instance.reset();
    looks.clear();
    Build();
    Step();
    if (sky->isRaining) ++rainy;
    if (looks.empty() && !sky->isRaining) ++unchanged;
  }
  // By the table above, 6 of the 15 draws rain and 4 change nothing. Sixty starts should give
  // about 24 and 16, so both limits leave wide room for chance.
  EXPECT_GT(rainy, 10);
  EXPECT_GT(unchanged, 5);
}

TEST_F(FreeModeTest, TheWeatherIsChosenOverTheLookOfTheEnvironmentLoadedAfterIt) {
  // A seed whose weather draw (after the spawn draw) is a night.
  std::uint64_t seed = 0;
  // Replays the start's draws in their order. The first result is thrown away, as it only moves
  // the generator past the spawn draw; 6 and 7 are the dry nights. If the start ever draws in
  // another order or number, this search must change with it.
  for (;; ++seed) {
    platform::Random::InitState(seed);
    platform::Random::Range(0, 2);
    const int draw = platform::Random::Range(0, FreeMode::kWeatherDraws);
    if (draw == 6 || draw == 7) break;
  }
  auto environmentSky = std::make_shared<platform::Material>("environment day");
  // Loading this scene overwrites the global skybox, which would hide the night look if the
  // weather were not applied after it.
  platform::SceneCatalog::Register("TestEnvironment", [environmentSky](platform::Scene&) {
    platform::RenderSettings::skybox = environmentSky;
  });
  // The search has used up draws, so the generator goes back to the seed it found.
  platform::Random::InitState(seed);
  Build();
  // These fields are set after Build, so Awake is called by hand for the controller to take them
  // in before the first step.
  gc->load = true;
  gc->EnvironmentToLoad = "TestEnvironment";
  gc->Awake();  // the builder sets the fields before the controller wakes
  StepFrames(5);
  ASSERT_TRUE(platform::SceneManager::GetSceneByName("TestEnvironment"));
  // A single entry also shows that the weather was not applied a second time after the environment
  // arrived.
  EXPECT_EQ(looks, std::vector<std::string>{"night"});
  EXPECT_EQ(platform::RenderSettings::skybox, sky->NightSkybox.mySkybox);
}

TEST_F(FreeModeTest, ASecondFreeModeDoesNotReplaceTheFirst) {
  Build();
  // The second mode gets a build of its own with no Step after it, so the check covers its
  // creation alone.
  engine().BeginBuild();
  auto* second = Create("Another")->AddComponent<FreeMode>();
  engine().EndBuild();
  EXPECT_EQ(FreeMode::Instance.get(), mode);
  EXPECT_NE(FreeMode::Instance.get(), second);
}

}  // namespace
