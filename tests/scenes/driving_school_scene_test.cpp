// The driving-school scene as the game builds it: its buses, its canvas and a level's contents.
#include "scenes/driving_school_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "career/bus_collision_handler.h"
#include "drivingschool/ds_alert_trigger.h"
#include "drivingschool/ds_check_point_trigger.h"
#include "drivingschool/ds_check_points_manager.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_instruction_handler.h"
#include "drivingschool/ds_light_controller.h"
#include "drivingschool/ds_traffic_collision.h"
#include "drivingschool/ds_trigger_collider.h"
#include "drivingschool/ds_vehicle_manager.h"
#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/bus_templates.h"
#include "scenes/driving_school_levels.h"
#include "scenes/game_scenes.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"
#include "vehicle/light_controller.h"
#include "world/traffic_collision.h"

namespace {

using game::DS_GameController;
using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;
namespace scenes = game::scenes;

// Stores the choices the scene is built from but leaves Load to the test, so a test can change one
// first, as the last-level test does with the level number. A choice stored after Load would come
// too late for the level and bus already built.
class DrivingSchoolSceneTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    game::StoreGameMode(game::GameMode::DrivingSchool);
    // Levels count from 1 and buses from 0: this pair means school.Find(1) and
    // DefaultBusModels()[0], which the second test compares against.
    PrefsStore::SetInt(keys::kDrivingSchoolLevel, 1);
    PrefsStore::SetInt(keys::kSelectedBus, 0);
    UseMemoryMB(4096);
  }
  void Load() { GameSceneTest::Load(scenes::kDrivingSchoolMode); }
};

// Works on the templates alone, with no scene loaded. Templates and models are paired by index, so
// the sizes must agree before the loop reads models[i].
TEST_F(DrivingSchoolSceneTest, EverySchoolBusLooksLikeTheCareersAndCarriesTheSchoolsParts) {
  const auto& models = scenes::DefaultBusModels();
  const auto templates = scenes::SchoolBusTemplates();
  ASSERT_EQ(templates.size(), models.size());
  for (std::size_t i = 0; i < templates.size(); ++i) {
    SCOPED_TRACE(models[i].name);
    GameObject* bus = platform::Instantiate(templates[i]);
    EXPECT_EQ(bus->name, models[i].name);
    EXPECT_NE(bus->transform().Find("Body"), nullptr);
    auto* lights = bus->GetComponent<game::DS_LightController>();
    ASSERT_NE(lights, nullptr);
    EXPECT_TRUE(lights->leftIndicator && lights->rightIndicator && lights->frontLights);
    EXPECT_TRUE(lights->leftMirror && lights->rightMirror);
    EXPECT_TRUE(lights->hornClip);
    EXPECT_NE(bus->GetComponent<game::DS_CheckPointTrigger>(), nullptr);
    EXPECT_NE(bus->GetComponent<game::DS_VehicleManager>(), nullptr);
    EXPECT_EQ(bus->GetComponent<game::LightController>(), nullptr) << "one set of lights";
    // A bump in the school shakes the camera and costs nothing: the career's bill and
    // collision count stay off the school's buses.
    EXPECT_NE(bus->GetComponent<game::DS_TrafficCollision>(), nullptr);
    EXPECT_EQ(bus->GetComponent<game::TrafficCollision>(), nullptr);
    EXPECT_EQ(bus->GetComponent<game::BusCollisionHandler>(), nullptr);
    // A bus comes with its engine off; in the scene it is the EngineStart button that leads to a
    // running engine.
    EXPECT_FALSE(bus->GetComponent<platform::VehicleController>()->engineRunning);
    // DS_LightController is reached through a static instance, so each bus is destroyed and a
    // frame run before the next one is made.
    platform::DestroyImmediate(bus);
    Step();
  }
}

// Follows one level by the clock: 4.6 s to the instruction panel, then 0.1 s and 1.6 s more, so
// the buttons are pressed about 6.3 s after loading.
TEST_F(DrivingSchoolSceneTest, TheSceneRunsItsLevelFromTheLoadingBarToTheDrive) {
  Load();
  DS_GameController* gc = DS_GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  const auto& school = scenes::DrivingSchoolData::Default();
  EXPECT_EQ(gc->ProvidedLevels(), school.count());
  ASSERT_TRUE(gc->playerRef);
  EXPECT_EQ(gc->playerRef->name, scenes::DefaultBusModels()[0].name);
  EXPECT_TRUE(platform::FindObject("Canvas/LoadingPanel"));
  StepFor(4.6);
  ASSERT_TRUE(platform::FindObject("Canvas/InstructionPanel"));
  GameObject* contents = platform::FindObject("Level1");
  ASSERT_NE(contents, nullptr);
  const scenes::DrivingSchoolLevel& level = *school.Find(1);
  auto* route = contents->GetComponentInChildren<game::DS_CheckPointsManager>(true);
  ASSERT_NE(route, nullptr);
  StepFor(0.1);
  EXPECT_EQ(route->childs.size(), level.checkpoints.size());
  // A rule is built as one of two components, a DS_TriggerCollider or a DS_AlertTrigger. Neither
  // count need match the level's rules by itself, but their sum must, or a rule was dropped or
  // built twice.
  EXPECT_EQ(contents->GetComponentsInChildren<game::DS_TriggerCollider>(true).size() +
                contents->GetComponentsInChildren<game::DS_AlertTrigger>(true).size(),
            level.rules.size());
  // Rule objects are numbered from 1 while the data counts from 0, so Rule1 is rules[0].
  auto* first = contents->transform().Find("Rules/Rule1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().tag, level.rules[0].tag);
  // The flags are compared when the level's first rule is an alert; for the other kind the tag
  // check above has to do.
  if (auto* alert = first->gameObject().GetComponent<game::DS_AlertTrigger>()) {
    EXPECT_EQ(alert->isAlertPanel, level.rules[0].flags.isAlertPanel);
    EXPECT_EQ(alert->isLeftTurn, level.rules[0].flags.isLeftTurn);
  }
  StepFor(1.6);
  auto* handler = game::DS_InstructionHandler::Instance.get();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(
      platform::FindObject("Canvas/InstructionPanel/Title")->GetComponent<platform::Text>()->text,
      level.title);

  // The panel is dismissed before the engine is started. Both presses must succeed before the
  // state, the engine and the GamePlay panel are looked at.
  ASSERT_TRUE(ButtonAt("Canvas/InstructionPanel/Continue")->Click());
  ASSERT_TRUE(ButtonAt("Canvas/EngineStart")->Click());
  EXPECT_EQ(gc->currentState, DS_GameController::GameState::isGamePlay);
  EXPECT_TRUE(gc->playerRef->GetComponent<platform::VehicleController>()->engineRunning);
  EXPECT_TRUE(platform::FindObject("Canvas/GamePlay"));
  EXPECT_TRUE(DS_GameController::isGamePlay);
  // The cab buttons reach the bus's lights and tint their own images.
  ASSERT_TRUE(ButtonAt("Canvas/GamePlay/LeftIndicator")->Click());
  EXPECT_EQ(game::DS_LightController::instance->currentIndicatorState,
            game::DS_LightController::IndicatorState::Left);
  EXPECT_EQ(gc->leftIndicator->color, gc->btnPressedColor);
}

// Since levels count from 1, the number of levels is also the number of the last one.
TEST_F(DrivingSchoolSceneTest, TheLastLevelsClearOffersNoNextLevel) {
  const int last = scenes::DrivingSchoolData::Default().count();
  PrefsStore::SetInt(keys::kDrivingSchoolLevel, last);
  Load();
  DS_GameController* gc = DS_GameController::instance.get();
  StepFor(5.0);
  // These go straight to the controller instead of through the panel's buttons, in the same order:
  // instructions first, then the engine.
  gc->Continue();
  gc->toggleEngine();
  // Starting the routine by hand spares the test the whole drive. It works over several seconds,
  // hence the 4.1 s before the state is read.
  gc->StartRoutine(gc->Congratulations_LevelClear());
  StepFor(4.1);
  // The state and the Replay button are checked first because a missing Next proves nothing unless
  // the clear panel is really up.
  ASSERT_EQ(gc->currentState, DS_GameController::GameState::isLevelClear);
  EXPECT_NE(platform::FindObject("Canvas/LevelClearPanel/Replay"), nullptr);
  EXPECT_EQ(platform::FindObject("Canvas/LevelClearPanel/Next"), nullptr)
      << "the school has no level after its last";
}

}  // namespace
