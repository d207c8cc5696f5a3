#include "scenes/main_menu_scene.h"

#include <string>
#include <vector>

#include "menu/career_menu.h"
#include "menu/driving_school_menu.h"
#include "menu/menu_bootstrap.h"
#include "menu/menu_notice.h"
#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "scenes/analytics_object.h"
#include "scenes/bus_templates.h"
#include "scenes/game_scenes.h"
#include "scenes/main_menu_setup.h"
#include "scenes/ui_kit.h"
#include "shell/loading_messages.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;

namespace {

constexpr int kLevels = 10;
constexpr int kSchoolLevels = 20;

/// The school's page: twenty level buttons, four rows of five, hidden until its tab is chosen.
GameObject* BuildSchoolLevels(GameObject* canvas, DrivingSchoolMenu& school, Vec2 at) {
  GameObject* panel = ui::Element("SchoolLevels", canvas, at, {1100, 300});
  Ref<DrivingSchoolMenu> schoolRef = &school;
  for (int i = 0; i < kSchoolLevels; ++i) {
    const int level = i + 1;
    float x = -440.0f + 220.0f * static_cast<float>(i % 5);
    float y = 115.0f - 70.0f * static_cast<float>(i / 5);
    auto* button = ui::MakeButton("Level" + std::to_string(level), panel, {x, y}, {200, 62},
                                  "Lesson " + std::to_string(level));
    auto* status = ui::Label("Status", &button->gameObject(), {0, -20}, {200, 22}, "PLAY", 14);
    button->onClick.AddListener([schoolRef, level] {
      if (schoolRef) schoolRef->PlayLevel(level);
    });
    school.levelButtons.push_back(button);
    school.levelStatus.push_back(status);
  }
  return panel;
}

}  // namespace

void BuildMainMenuScene(platform::Scene&) {
  AddAnalytics();
  auto* music = platform::CreateGameObject("MenuMusic")->AddComponent<platform::AudioSource>();
  music->clip = platform::SoundBank::Get("menu_music");
  music->loop = true;
  music->playOnAwake = true;
  // First, so the first-run step has written the saved state before the menu reads it.
  auto* bootstrap = platform::CreateGameObject("MenuBootstrap")->AddComponent<MenuBootstrap>();
  bootstrap->menuMusic = music;

  const MainMenuSetup& setup = MainMenuSetup::Default();
  const UiLayout& layout = setup.layout;
  GameObject* canvas = platform::CreateUiObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  ui::Panel("Background", canvas, setup.background);
  const auto label = [&](const char* name, const std::string& text, int fontSize) {
    return ui::Label(name, canvas, layout.Of(name).at, layout.Of(name).size, text, fontSize);
  };
  label("Title", "Kerbside Career", 48);
  label("CoinsLabel", "Coins", 24);
  auto* coins = label("Coins", "0", 28);

  auto* menu = canvas->AddComponent<CareerMenu>();
  menu->coins = coins;
  menu->careerScene = kCareerMode;
  Ref<CareerMenu> menuRef = menu;

  GameObject* levels =
      ui::Element("Levels", canvas, layout.Of("Levels").at, layout.Of("Levels").size);
  const ButtonGrid& levelGrid = setup.levelButtons;
  menu->levelsPanel = levels;
  for (int i = 0; i < kLevels; ++i) {
    const int level = i + 1;
    auto* button = ui::MakeButton("Level" + std::to_string(level), levels, levelGrid.At(i),
                                  levelGrid.size, "Level " + std::to_string(level));
    // The status line runs along the bottom of its button.
    auto* status = ui::Label("Status", &button->gameObject(), {0, 22 - levelGrid.size.y * 0.5f},
                             {levelGrid.size.x, 30}, "PLAY", 18);
    button->onClick.AddListener([menuRef, level] {
      if (menuRef) menuRef->PlayLevel(level);
    });
    menu->levelButtons.push_back(button);
    menu->levelStatus.push_back(status);
  }

  // The school's levels beside the career's, one page at a time.
  auto* school = canvas->AddComponent<DrivingSchoolMenu>();
  school->schoolScene = kDrivingSchoolMode;
  school->careerPanel = levels;
  school->levelsPanel = BuildSchoolLevels(canvas, *school, layout.Of("Levels").at);
  Ref<DrivingSchoolMenu> schoolRef = school;
  GameObject* tabs = ui::Element("Tabs", canvas, {0, 250}, {600, 40});
  auto* careerTab = ui::MakeButton("Career", tabs, {-130, 0}, {240, 40}, "Career");
  careerTab->onClick.AddListener([schoolRef] {
    if (schoolRef) schoolRef->ShowSchool(false);
  });
  auto* schoolTab = ui::MakeButton("DrivingSchool", tabs, {130, 0}, {240, 40}, "Driving School");
  schoolTab->onClick.AddListener([schoolRef] {
    if (schoolRef) schoolRef->ShowSchool(true);
  });

  GameObject* buses = ui::Element("Buses", canvas, layout.Of("Buses").at, layout.Of("Buses").size);
  const ButtonGrid& busGrid = setup.busButtons;
  menu->busesPanel = buses;
  const Vec2 busesSize = layout.Of("Buses").size;
  ui::Label("Caption", buses, {0, busesSize.y * 0.5f + 10}, {busesSize.x, 30}, "Choose your bus",
            22);
  school->busesPanel = buses;
  // The buses' own names, as data/buses.json gives them.
  const std::vector<BusModel>& models = DefaultBusModels();
  for (int n = 0; n < kMenuBuses; ++n) {
    const auto index = static_cast<std::size_t>(n);
    const std::string name = index < models.size() && !models[index].name.empty()
                                 ? models[index].name
                                 : "Bus " + std::to_string(n + 1);
    auto* button =
        ui::MakeButton("Bus" + std::to_string(n + 1), buses, busGrid.At(n), busGrid.size, name);
    // The mark lies just under its button.
    GameObject* mark = ui::Element("Selected", &button->gameObject(),
                                   {0, -busGrid.size.y * 0.5f - 7}, {busGrid.size.x, 8});
    mark->AddComponent<platform::Image>()->color = Color{1.0f, 0.922f, 0.016f, 1.0f};
    button->onClick.AddListener([menuRef, n] {
      if (menuRef) menuRef->SelectBus(n);
    });
    menu->busButtons.push_back(button);
    menu->busSelected.push_back(mark);
  }

  // Under the bus choice, over everything but the loading panel.
  auto* notice = canvas->AddComponent<MenuNotice>();
  notice->text = ui::Label("Notice", canvas, {0, -320}, {1200, 40}, "", 20);
  notice->text->color = Color{1.0f, 0.8f, 0.3f, 1.0f};
  notice->Refresh();

  GameObject* loading = ui::AnimatedLoadingPanel(canvas, kLoadingAnimationSeconds);
  menu->loadingPanel = loading;
  school->loadingPanel = loading;
  auto* messages = canvas->AddComponent<LoadingMessages>();
  // The panel's first text is its message line.
  messages->loadingPanelText = loading->GetComponentInChildren<platform::Text>(true);
  messages->displayLoadingPanelMessage = setup.loadingMessages;
  messages->interval = setup.messageSeconds;
  menu->loadingMessages = messages;
  school->loadingMessages = messages;
}

void RegisterMainMenuScene() { platform::SceneCatalog::Register(kMainMenu, BuildMainMenuScene); }

}  // namespace game::scenes
