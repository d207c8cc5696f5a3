#include "scenes/game_scenes.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/bus_templates.h"
#include "scenes/career_scene.h"
#include "scenes/career_scene_setup.h"
#include "scenes/city_environment.h"
#include "scenes/control_bindings_data.h"
#include "scenes/driving_school_levels.h"
#include "scenes/driving_school_scene.h"
#include "scenes/free_mode_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/main_menu_setup.h"
#include "scenes/missions.h"
#include "scenes/open_world_missions.h"
#include "scenes/open_world_scene.h"
#include "scenes/testing/render_test_ground.h"
#include "scenes/testing/ui_test_panel.h"
#include "scenes/testing/vehicle_test_ground.h"
#include "scenes/ui_layout.h"

namespace game::scenes {

namespace {

void LoadDataFiles() {
  // Every file is read once here, so a broken one stops start-up instead of a scene later.
  CityLayout::Default();
  CareerData::Default();
  CareerSceneSetup::Default();
  HudLayout();
  MainMenuSetup::Default();
  DefaultBusModels();
  DrivingSchoolData::Default();
  OpenWorldData::Default();
}

}  // namespace

void RegisterGameScenes() {
  LoadControlBindings();
  LoadDataFiles();
  for (const char* name : kBuildOrder) {
    // Every scene has a root object of its own name, so a scenario can see it is loaded.
    platform::SceneCatalog::Register(
        name, [name](platform::Scene&) { platform::CreateGameObject(name); });
  }
  RegisterMainMenuScene();
  RegisterCareerScene();
  RegisterDrivingSchoolScene();
  RegisterFreeModeScene();
  RegisterOpenWorldScene();
  RegisterCityEnvironment();
  RegisterUiTestPanel();
  RegisterRenderTestGround();
  RegisterVehicleTestGround();
}

}  // namespace game::scenes
