/*
 * Drives a bus game's main menu through its public calls and reads the outcome from panels, labels
 * and the preference store. Build makes a small menu; BuildReturning first stores the keys of a
 * player past the first run, then builds and steps one frame. Tests that build a menu per row
 * destroy it and step before the next, so that two menus never run side by side. The bus on show
 * is the static VehicleIndex, shared by all menus, which tests either step with IncrementTruck or
 * set directly to reach odd values.
 */
#include "menu/main_menu_controller.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/present/audio/audio.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/graphics_quality.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::mainMenuController;
namespace prefs_keys = game::prefs_keys;

namespace {

// Indexed by bus number, in the same order as the menu's own list of buses.
constexpr int kBusPrices[] = {0, 500, 2000};

/// A menu of three buses (prices 0, 500 and 2000), three career and three school levels.
class MainMenuControllerTest : public testing_support::EngineTest {
 protected:
  void Build() {
    engine().BeginBuild();
    GameObject* root = Create("Menu");
    menu = root->AddComponent<mainMenuController>();
    const auto panel = [&](const char* name, bool shown) {
      GameObject* go = Create(name, &root->transform());
      go->SetActive(shown);
      return go;
    };
    // Only the landing page and the Select button start shown, so any other panel found shown was
    // opened by the menu.
    menu->landingPanel = panel("Landing", true);
    menu->settingPanel = panel("Settings", false);
    menu->ModeSelectionPanel = panel("Modes", false);
    menu->BusSelectionPanel = panel("Buses", false);
    menu->levelSelectionPanel_career = panel("CareerLevels", false);
    menu->levelSelectionPanel_DS = panel("SchoolLevels", false);
    menu->TrucksParent = panel("Showroom", false);
    menu->cashPanel = panel("Cash", false);
    menu->BuyButton = panel("Buy", false);
    menu->SelectBusButton = panel("Select", true);
    GameObject* loading = panel("Loading", false);
    loading->AddComponent<game::SceneTransition>();
    menu->loadingPanel = loading;
    for (int i = 0; i < 2; ++i) {
      menu->CoinText.push_back(Create("Coins", &root->transform())->AddComponent<Text>());
    }
    // The three lists share one index: object, name and price of bus n must stay in step.
    for (int n = 0; n < 3; ++n) {
      GameObject* bus = Create("Bus" + std::to_string(n), &menu->TrucksParent->transform());
      bus->SetActive(n == 0);
      menu->allBuses.push_back(bus);
      menu->busNames.push_back("Bus " + std::to_string(n));
      menu->busPrices.push_back(kBusPrices[n]);
    }
    menu->busName = Create("Name", &root->transform())->AddComponent<Text>();
    menu->PriceOfvehicle = Create("Price", &root->transform())->AddComponent<Text>();
    menu->PowerImage = Create("Power", &root->transform())->AddComponent<Image>();
    menu->SpeedImage = Create("Speed", &root->transform())->AddComponent<Image>();
    menu->SteerImage = Create("Steer", &root->transform())->AddComponent<Image>();
    menu->musicSlider = Create("Music", &root->transform())->AddComponent<Slider>();
    menu->soundSlider = Create("Sound", &root->transform())->AddComponent<Slider>();
    menu->bgMusic = Create("MenuMusic", &root->transform())->AddComponent<AudioSource>();
    menu->bgMusic->clip = SoundBank::Get("menu_music");
    menu->CareerSlider = Create("CareerBar", &root->transform())->AddComponent<Scrollbar>();
    menu->DSSlider = Create("SchoolBar", &root->transform())->AddComponent<Scrollbar>();
    AddLevels(*menu->levelSelectionPanel_career, menu->levelLocks, menu->completedStars,
              menu->levelButtons);
    AddLevels(*menu->levelSelectionPanel_DS, menu->dSlevelLocks, menu->dscompletedStars,
              menu->dslevelButtons);
    auto* messages = loading->AddComponent<game::LoadingMessages>();
    // Two messages at one a second fix the length of the loading message test at two seconds.
    messages->displayLoadingPanelMessage = {"one", "two"};
    messages->loadingPanelText = Create("Message", &loading->transform())->AddComponent<Text>();
    menu->loadingMessages = messages;
    engine().EndBuild();
  }

  // Adds three levels to a panel and pushes each one's lock, badge and button at the same index.
  // Every button starts disabled, so one found enabled was opened by the menu.
  void AddLevels(GameObject& panel, std::vector<Ref<GameObject>>& locks,
                 std::vector<Ref<GameObject>>& badges, std::vector<Ref<Button>>& buttons) {
    for (int k = 0; k < 3; ++k) {
      GameObject* button = Create("Level" + std::to_string(k + 1), &panel.transform());
      auto* b = button->AddComponent<Button>();
      b->interactable = false;
      buttons.push_back(b);
      GameObject* lock = Create("Lock", &button->transform());
      locks.push_back(lock);
      GameObject* badge = Create("Badge", &button->transform());
      // The question mark is a text the menu is never expected to show, so a label left unwritten
      // fails the comparison. It must be the badge's first child, where Badge looks for it.
      Create("Text", &badge->transform())->AddComponent<Text>()->text = "?";
      badge->SetActive(false);
      badges.push_back(badge);
    }
  }

  /// A returning player: the first run is behind them.
  void BuildReturning(int coins) {
    // These keys go in before Build, since the menu checks the first-run mark when it wakes. Only
    // bus 0 is owned; a test that needs another bus adds its key.
    PrefsStore::SetInt(prefs_keys::kFirstTime, 1);
    PrefsStore::SetInt(prefs_keys::kCoins, coins);
    PrefsStore::SetInt(prefs_keys::kLevelsCleared, 1);
    PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 1);
    PrefsStore::SetInt(prefs_keys::Bus(0), 1);
    Build();
    Step();
  }

  /// Steps the frame a routine or a click needs to finish.
  void Settle() { StepFrames(2); }

  int Coins() const { return PrefsStore::GetInt(prefs_keys::kCoins); }
  // A missing object counts as not shown.
  bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
  std::string NextScene() const {
    return menu->loadingPanel->GetComponent<game::SceneTransition>()->nextSceneName;
  }
  // Takes a zero-based index, so k = 0 is level 1, and reads the text of the badge's first child.
  std::string Badge(const std::vector<Ref<GameObject>>& badges, int k) const {
    return badges[static_cast<std::size_t>(k)]
        ->transform()
        .children()
        .front()
        ->gameObject()
        .GetComponent<Text>()
        ->text;
  }

  mainMenuController* menu = nullptr;
};

TEST_F(MainMenuControllerTest, AFreshInstallWritesExactlyTheEightFirstKeys) {
  // Set to something other than the default, so the check for TouchButtons below shows that the
  // first run resets it.
  VehicleSettings::SetMobileController(VehicleSettings::MobileController::Tilt);
  engine().BeginBuild();
  // This menu gets a music slider and nothing else, so the first run also has to cope with empty
  // panels, lists and labels.
  auto* fresh = Create("Menu")->AddComponent<mainMenuController>();
  fresh->musicSlider = Create("Music")->AddComponent<Slider>();
  // Differs from the 1.0 the first run stores, which would show if the slider were moved to match.
  fresh->musicSlider->SetValueWithoutNotify(0.3f);
  engine().EndBuild();

  std::vector<std::string> keys;
  for (const auto& entry : PrefsStore::Entries()) keys.push_back(entry.key);
  // The whole list is compared, so an extra key fails as surely as a missing one. Names come in
  // byte order, with capitals before small letters.
  EXPECT_EQ(keys, (std::vector<std::string>{"Controls", "DrivingSchoolLevel", "bus0", "coins",
                                            "firstTime", "levelsCleared", "music", "sound"}));
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kFirstTime), 1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kLevelsCleared), 1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kControls), 2);
  EXPECT_EQ(VehicleSettings::mobileController, VehicleSettings::MobileController::TouchButtons);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kMusic), 1.0f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kSound), 1.0f);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::Bus(0)), 1);
  EXPECT_FLOAT_EQ(fresh->musicSlider->value(), 0.3f) << "the first run leaves the sliders alone";
}

TEST_F(MainMenuControllerTest, AStoreThatLostItsFirstRunMarkKeepsItsProgressAndCoins) {
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, 7);
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 12);
  PrefsStore::SetInt(prefs_keys::kCoins, 250);
  // Build is called directly because BuildReturning would write the first-run mark. The first run
  // therefore happens with values already stored, and may fill only what is absent: 250 coins stay
  // 250 and don't become 1000.
  Build();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kLevelsCleared), 7);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kDrivingSchoolLevel), 12);
  EXPECT_EQ(Coins(), 250);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kFirstTime), 1);
}

TEST_F(MainMenuControllerTest, LaterStartsApplyTheStoredVolumes) {
  // BuildReturning leaves both volume keys alone, so these values reach the menu. Music goes to
  // its own source, while sound sets the listener's volume for everything.
  PrefsStore::SetFloat(prefs_keys::kMusic, 0.4f);
  PrefsStore::SetFloat(prefs_keys::kSound, 0.6f);
  BuildReturning(100);
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(menu->bgMusic->volume, 0.4f);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.6f);
  EXPECT_TRUE(menu->bgMusic->isPlaying());
  EXPECT_EQ(Device::sleepTimeout, Device::NeverSleep);
}

TEST_F(MainMenuControllerTest, CoinLabelsShowTheBalanceAndCatchUpEveryThreeSeconds) {
  BuildReturning(1234);
  for (const auto& label : menu->CoinText) EXPECT_EQ(label->text, "1234");
  // The balance changes behind the menu's back, so only the timed refresh can bring it to the
  // labels. The first comes at 0.5 s, between the checks at 0.3 and 0.6 s. The next is due at 3.5
  // s: at 3.4 s the label still reads -40, and at 3.7 s it reads 7.
  PrefsStore::SetInt(prefs_keys::kCoins, -40);
  StepFor(0.3);
  EXPECT_EQ(menu->CoinText[1]->text, "1234") << "not before the first refresh at 0.5 s";
  StepFor(0.3);
  EXPECT_EQ(menu->CoinText[1]->text, "-40");
  PrefsStore::SetInt(prefs_keys::kCoins, 7);
  StepFor(2.8);
  EXPECT_EQ(menu->CoinText[0]->text, "-40");
  StepFor(0.3);
  EXPECT_EQ(menu->CoinText[0]->text, "7");
}

TEST_F(MainMenuControllerTest, SteppingThroughTheBusesWrapsAndShowsBuyOrSelect) {
  BuildReturning(100);
  // Given after the menu was built, so ownership has to be looked up at each step and not
  // remembered from the start.
  PrefsStore::SetInt(prefs_keys::Bus(2), 1);
  // Counting from bus 0, -1 wraps to the last bus, 2, and +1 from there wraps back to 0. An owned
  // bus shows UNLOCKED in place of its price, whatever that price is.
  const struct {
    int step;
    int shown;
    const char* price;
    bool owned;
  } steps[] = {{-1, 2, "UNLOCKED", true},
               {1, 0, "UNLOCKED", true},
               {1, 1, "500", false},
               {1, 2, "UNLOCKED", true},
               {1, 0, "UNLOCKED", true}};
  for (const auto& s : steps) {
    menu->IncrementTruck(s.step);
    EXPECT_EQ(mainMenuController::VehicleIndex, s.shown);
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(Shown(menu->allBuses[static_cast<std::size_t>(n)]), n == s.shown)
          << "bus " << n << " with " << s.shown << " on show";
    }
    EXPECT_EQ(menu->PriceOfvehicle->text, s.price);
    EXPECT_EQ(menu->busName->text, "Bus " + std::to_string(s.shown));
    EXPECT_EQ(Shown(menu->SelectBusButton), s.owned);
    EXPECT_EQ(Shown(menu->BuyButton), !s.owned);
  }
  // An index from outside the list (a stale or damaged value) wraps to a real bus.
  for (int outside : {99, -7, std::numeric_limits<int>::max()}) {
    // Adding 1 to the largest int would overflow, so the index has to be brought into range before
    // the step. Only the range is checked here, not which bus comes up.
    mainMenuController::VehicleIndex = outside;
    menu->IncrementTruck(1);
    EXPECT_GE(mainMenuController::VehicleIndex, 0);
    EXPECT_LT(mainMenuController::VehicleIndex, 3);
  }
}

TEST_F(MainMenuControllerTest, TheBarsGrowWithTheBusIndexAndStayFull) {
  BuildReturning(100);
  // Each bar gains 0.1 per bus index and stops at 1: speed is 0.35 + 0.6 = 0.95 for index 6, while
  // steering would be 1.05 and is held at 1. The indexes go past the three buses because the bars
  // depend on the number alone.
  const struct {
    int bus;
    float speed, power, steer;
  } cases[] = {{0, 0.35f, 0.40f, 0.45f}, {6, 0.95f, 1.0f, 1.0f}, {9, 1.0f, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    menu->setBusProperties(c.bus);
    // The bars move to their values over time, so they're read after 0.6 s and not straight after
    // the call.
    StepFor(0.6);
    EXPECT_NEAR(menu->SpeedImage->fillAmount, c.speed, 1e-4f) << "bus " << c.bus;
    EXPECT_NEAR(menu->PowerImage->fillAmount, c.power, 1e-4f) << "bus " << c.bus;
    EXPECT_NEAR(menu->SteerImage->fillAmount, c.steer, 1e-4f) << "bus " << c.bus;
  }
}

TEST_F(MainMenuControllerTest, BuyingTakesThePriceOrShowsTheCashPanel) {
  // Having exactly the price is enough: 500 coins buy bus 1 and leave 0, while 499 buy nothing and
  // stay 499. For bus 2, 5000 - 2000 leaves 3000.
  const struct {
    const char* what;
    int coins;
    int bus;
    bool bought;
    int coinsAfter;
  } cases[] = {
      {"exactly the price", 500, 1, true, 0},
      {"one coin short", 499, 1, false, 499},
      {"a balance below zero", -30, 1, false, -30},
      {"plenty", 5000, 2, true, 3000},
  };
  for (const auto& c : cases) {
    // Without this, bus 1 bought in the first row would still be owned in the second.
    PrefsStore::DeleteAll();
    BuildReturning(c.coins);
    while (mainMenuController::VehicleIndex != c.bus) menu->IncrementTruck(1);
    // The bus was reached by stepping, not by setting the index, so the price label and the Buy
    // button already belong to it when the purchase is made.
    menu->BuyThisTruck();
    EXPECT_EQ(Coins(), c.coinsAfter) << c.what;
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::Bus(c.bus)) == 1, c.bought) << c.what;
    EXPECT_EQ(Shown(menu->cashPanel), !c.bought) << c.what;
    EXPECT_EQ(Shown(menu->SelectBusButton), c.bought) << c.what;
    EXPECT_EQ(Shown(menu->BuyButton), !c.bought) << c.what;
    EXPECT_EQ(menu->PriceOfvehicle->text, c.bought ? "UNLOCKED" : std::to_string(kBusPrices[c.bus]))
        << c.what;
    platform::DestroyImmediate(&menu->gameObject());
    Step();
  }
}

TEST_F(MainMenuControllerTest, ABusThatCannotBeSoldNeverChangesTheCoins) {
  BuildReturning(1000);
  menu->busPrices[1] = -500;  // a damaged price would pay the player
  menu->busPrices.resize(2);  // and bus 2 has no price at all
  // Each bus is refused for its own reason: bus 1 has a negative price, bus 2 lies past the end of
  // the price list, and bus 0 is already owned.
  for (int bus : {1, 2, 0}) {
    mainMenuController::VehicleIndex = bus;
    menu->BuyThisTruck();
    EXPECT_EQ(Coins(), 1000) << "bus " << bus;
  }
  EXPECT_NE(PrefsStore::GetInt(prefs_keys::Bus(1)), 1);
  // The cash panel is for a player short of coins, which isn't why these sales fail.
  EXPECT_FALSE(Shown(menu->cashPanel));
}

TEST_F(MainMenuControllerTest, OnlyAnOwnedBusIsSelectedToDriveOrToRestyle) {
  BuildReturning(100);
  int garageOpened = 0;
  // The menu opens the garage through this callback, so counting its calls shows whether a refusal
  // came before it.
  menu->openGarage = [&] { ++garageOpened; };
  // Bus 0 is stored as the earlier choice, so a refused selection can be seen to leave it in
  // place. The truck key is left absent for the same purpose.
  PrefsStore::SetInt(prefs_keys::kSelectedBus, 0);
  mainMenuController::VehicleIndex = 1;
  menu->SelectBus();
  menu->SelectBusForCustomisation();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedBus), 0) << "bus 1 isn't owned";
  EXPECT_FALSE(PrefsStore::HasKey(prefs_keys::kSelectedTruck)) << "bus 1 isn't owned";
  EXPECT_EQ(garageOpened, 0);
  PrefsStore::SetInt(prefs_keys::Bus(1), 1);
  menu->SelectBusForCustomisation();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedBus), 1);
  EXPECT_EQ(garageOpened, 1);
  menu->SelectBus();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedTruck), 1) << "the open world drives it too";
  // No bus has index 5, so the last valid choice, bus 1, must remain in both keys.
  mainMenuController::VehicleIndex = 5;  // outside the list
  menu->SelectBus();
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedBus), 1);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedTruck), 1);
}

// One way through the menu, from the landing page to a scene. With garageFirst the bus is chosen
// before the mode, otherwise after it.
struct Route {
  // Also becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* what;
  bool garageFirst;
  int mode;
  int level;  // 0: the mode has no levels
  const char* scene;
};

class MainMenuRouteTest : public MainMenuControllerTest,
                          public testing::WithParamInterface<Route> {};

TEST_P(MainMenuRouteTest, TheChosenModeLevelAndBusLeadToTheModesScene) {
  const Route& r = GetParam();
  BuildReturning(100);
  // Three levels in both lists and bus 2 are opened up, which covers every level and bus the
  // routes ask for.
  PrefsStore::SetInt(prefs_keys::kLevelsCleared, 3);
  PrefsStore::SetInt(prefs_keys::kDrivingSchoolLevel, 3);
  PrefsStore::SetInt(prefs_keys::Bus(2), 1);
  const auto chooseBus = [&] {
    EXPECT_TRUE(Shown(menu->BusSelectionPanel));
    EXPECT_TRUE(Shown(menu->TrucksParent));
    // One step back from bus 0 wraps to bus 2, so this relies on bus 0 being on show when it is
    // called.
    menu->IncrementTruck(-1);
    menu->SelectBus();
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kSelectedBus), 2);
  };
  // Landing choice 6 opens the buses first and choice 4 the modes first. Either way the second
  // choice leads on to the levels, or straight to loading when the mode has none.
  if (r.garageFirst) {
    menu->landingPanelFunction(6);
    chooseBus();
    EXPECT_TRUE(Shown(menu->ModeSelectionPanel));
    menu->modeSelectionFunction(r.mode);
    // Choosing a mode finishes in a routine, so the panels are right only after a couple of
    // frames.
    Settle();
  } else {
    menu->landingPanelFunction(4);
    EXPECT_TRUE(Shown(menu->ModeSelectionPanel));
    menu->modeSelectionFunction(r.mode);
    Settle();
    EXPECT_FALSE(Shown(menu->ModeSelectionPanel));
    chooseBus();
  }
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kMode), r.mode);
  // Career and school stop at their level page, and loading must not begin until a level is
  // picked. The other two modes are already loading by now.
  if (r.level > 0) {
    const auto& panel =
        r.mode == 1 ? menu->levelSelectionPanel_career : menu->levelSelectionPanel_DS;
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(menu->loadingPanel));
    menu->selectedLevelCarrier(r.level);
    EXPECT_FALSE(Shown(panel));
    // The school keeps its chosen level in the key that also opens its levels: picking level 2
    // turns the stored 3 into 2.
    EXPECT_EQ(PrefsStore::GetInt(r.mode == 1 ? prefs_keys::kCurrentLevel
                                             : prefs_keys::kDrivingSchoolLevel),
              r.level);
  }
  EXPECT_TRUE(Shown(menu->loadingPanel));
  EXPECT_EQ(NextScene(), r.scene);
}

// Four modes, each in both orders, make eight routes. The lambda names each test after its route,
// so a failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(
    Routes, MainMenuRouteTest,
    testing::Values(Route{"CareerPlayFirst", false, 1, 2, "CareerMode"},
                    Route{"CareerGarageFirst", true, 1, 3, "CareerMode"},
                    Route{"SchoolPlayFirst", false, 2, 2, "DrivingSchoolMode"},
                    Route{"SchoolGarageFirst", true, 2, 1, "DrivingSchoolMode"},
                    Route{"FreePlayFirst", false, 3, 0, "FreeMode"},
                    Route{"FreeGarageFirst", true, 3, 0, "FreeMode"},
                    Route{"OpenWorldPlayFirst", false, 4, 0, "OpenWorld"},
                    Route{"OpenWorldGarageFirst", true, 4, 0, "OpenWorld"}),
    [](const testing::TestParamInfo<Route>& p) { return std::string(p.param.what); });

TEST_F(MainMenuControllerTest, BackButtonsRetraceEitherOrder) {
  BuildReturning(100);
  menu->landingPanelFunction(6);
  menu->backFrombusSelection();
  EXPECT_TRUE(Shown(menu->landingPanel));
  // The bus page is entered next through the modes, and its back button must then lead there, so
  // the mark of having come from the landing page has to be gone.
  EXPECT_FALSE(menu->garageFromMenu);
  menu->landingPanelFunction(4);
  menu->modeSelectionFunction(1);
  Settle();
  menu->SelectBus();
  menu->backFromLevelSelection();
  EXPECT_TRUE(Shown(menu->BusSelectionPanel));
  menu->backFrombusSelection();
  EXPECT_TRUE(Shown(menu->ModeSelectionPanel));
  // Mode 0 stands for going back: it returns to the landing page and starts nothing.
  menu->modeSelectionFunction(0);
  Settle();
  EXPECT_TRUE(Shown(menu->landingPanel));
  EXPECT_FALSE(Shown(menu->ModeSelectionPanel));
}

TEST_F(MainMenuControllerTest, LevelPanelsUnlockAndLabelWhatTheProgressAllows) {
  // The open field is the stored progress, and the list shows which of the three levels it should
  // unlock. Progress of 2 opens levels 1 and 2, and 99 opens all three without running past the
  // list.
  const struct {
    int mode;
    int open;
    std::vector<bool> unlocked;
  } cases[] = {
      {1, 2, {true, true, false}},
      {1, 99, {true, true, true}},
      {1, -4, {true, false, false}},  // a damaged value never locks level 1
      {2, 1, {true, false, false}},
  };
  for (const auto& c : cases) {
    PrefsStore::DeleteAll();
    BuildReturning(0);
    const bool career = c.mode == 1;
    // Progress is stored after the menu was built, so the level page must read it when it opens.
    PrefsStore::SetInt(career ? prefs_keys::kLevelsCleared : prefs_keys::kDrivingSchoolLevel,
                       c.open);
    // Career and school mark completed levels under different keys. Only level 1 gets a mark, so
    // it reads COMPLETED and any other open level reads PLAY.
    PrefsStore::SetInt(career ? prefs_keys::CareerLevelCompleted(1) : prefs_keys::LevelCompleted(1),
                       1);
    PrefsStore::SetInt(prefs_keys::kMode, c.mode);
    // Bus 0 is owned and a mode is already stored, so selecting the bus leads straight to that
    // mode's levels.
    menu->SelectBus();
    const auto& badges = career ? menu->completedStars : menu->dscompletedStars;
    const auto& locks = career ? menu->levelLocks : menu->dSlevelLocks;
    const auto& buttons = career ? menu->levelButtons : menu->dslevelButtons;
    for (int k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const bool open = c.unlocked[i];
      EXPECT_EQ(buttons[i]->interactable, open) << "mode " << c.mode << " level " << k + 1;
      EXPECT_EQ(Shown(locks[i]), !open) << "mode " << c.mode << " level " << k + 1;
      EXPECT_EQ(Shown(badges[i]), open) << "mode " << c.mode << " level " << k + 1;
      if (open) {
        EXPECT_EQ(Badge(badges, k), k == 0 ? "COMPLETED" : "PLAY");
      }
    }
    platform::DestroyImmediate(&menu->gameObject());
    Step();
  }
}

TEST_F(MainMenuControllerTest, TheLevelListJumpsThenSlidesToTheProgress) {
  // The bar's resting place follows the stored number, not the three buttons built here: 3 ends at
  // 0, 5 at 0.5 and 10 at 1. The settle time is added to 1.05 s before the end is read.
  const struct {
    int cleared;
    double settle;
    float end;
  } cases[] = {{3, 0.3, 0.0f}, {5, 0.8, 0.5f}, {10, 0.8, 1.0f}};
  for (const auto& c : cases) {
    PrefsStore::DeleteAll();
    BuildReturning(0);
    PrefsStore::SetInt(prefs_keys::kLevelsCleared, c.cleared);
    PrefsStore::SetInt(prefs_keys::kMode, 1);
    menu->SelectBus();
    StepFrames(2);
    // Two frames in, the bar stands at 0.7 whatever the progress; the slide to its end comes
    // afterwards.
    EXPECT_FLOAT_EQ(menu->CareerSlider->value(), 0.7f) << c.cleared;
    StepFor(c.settle + 1.05);
    EXPECT_NEAR(menu->CareerSlider->value(), c.end, 1e-4f) << c.cleared;
    platform::DestroyImmediate(&menu->gameObject());
    Step();
  }
}

TEST_F(MainMenuControllerTest, LoadingMessagesShowOneASecondThenStop) {
  BuildReturning(0);
  PrefsStore::SetInt(prefs_keys::kMode, 1);
  menu->selectedLevelCarrier(1);
  // The messages run in a routine, so the first text is read after a frame. Each stays for a
  // second, and after the second one the routine ends instead of starting over.
  Step();
  game::LoadingMessages* messages = menu->loadingMessages.get();
  EXPECT_EQ(messages->loadingPanelText->text, "one");
  StepFor(1.0);
  EXPECT_EQ(messages->loadingPanelText->text, "two");
  StepFor(1.0);
  EXPECT_FALSE(messages->running());
}

TEST_F(MainMenuControllerTest, NoSceneLoadsForAModeTheGameDoesNotHave) {
  BuildReturning(0);
  // Mode 9 matches no scene and no level page, so neither picking a level nor selecting an owned
  // bus may open anything.
  PrefsStore::SetInt(prefs_keys::kMode, 9);
  menu->selectedLevelCarrier(1);
  menu->SelectBus();
  EXPECT_FALSE(Shown(menu->loadingPanel));
  EXPECT_FALSE(Shown(menu->levelSelectionPanel_career));
  EXPECT_FALSE(Shown(menu->levelSelectionPanel_DS));
}

TEST_F(MainMenuControllerTest, VolumeStepsMoveTheSliderAndApplyingStoresIt) {
  PrefsStore::SetFloat(prefs_keys::kSound, 1.0f);
  BuildReturning(0);
  menu->soundSlider->SetValueWithoutNotify(1.0f);
  // As used here, 3 and 4 step the sound up and down by 0.1, and 5 and 6 do the same for music.
  // Choice 2 applies and stores the sound, and 1 the music.
  menu->settingPanelFunction(3);
  EXPECT_FLOAT_EQ(menu->soundSlider->value(), 1.0f) << "up at full does nothing";
  menu->settingPanelFunction(4);
  EXPECT_NEAR(menu->soundSlider->value(), 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(prefs_keys::kSound), 1.0f) << "stored only when applied";
  menu->settingPanelFunction(2);
  EXPECT_NEAR(PrefsStore::GetFloat(prefs_keys::kSound), 0.9f, 1e-5f);
  EXPECT_NEAR(AudioListener::volume, 0.9f, 1e-5f);
  // At zero the down step has to hold instead of going negative. One step up then gives 0.1, which
  // reaches the music source and the store when applied.
  menu->musicSlider->SetValueWithoutNotify(0.0f);
  menu->settingPanelFunction(6);
  EXPECT_FLOAT_EQ(menu->musicSlider->value(), 0.0f);
  menu->settingPanelFunction(5);
  menu->settingPanelFunction(1);
  EXPECT_NEAR(menu->bgMusic->volume, 0.1f, 1e-5f);
  EXPECT_NEAR(PrefsStore::GetFloat(prefs_keys::kMusic), 0.1f, 1e-5f);
}

TEST_F(MainMenuControllerTest, ControlsAndQualityTakeOnlyTheirChoices) {
  BuildReturning(0);
  // The highlights are added after the menu was built, so SetQuality has to go through the list
  // each time it runs.
  for (int k = 0; k < 3; ++k) {
    GameObject* mark = Create("Quality" + std::to_string(k));
    mark->SetActive(false);
    menu->qualitySelectedImages.push_back(mark);
  }
  menu->SetCarControls(3);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kControls), 3);
  EXPECT_EQ(VehicleSettings::mobileController, VehicleSettings::MobileController::Tilt);
  // There's no control scheme 7, so the stored 3 must stay.
  menu->SetCarControls(7);
  EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kControls), 3);
  // Each button chooses the renderer's level of its name, at once and kept.
  const std::vector<std::string>& names = platform::GraphicsQuality::names();
  for (int choice : {1, 3, 2}) {
    menu->SetQuality(choice);
    // The choice counts from 1, while the renderer has level numbers of its own. They are matched
    // by name, and the store keeps the renderer's number, not the choice.
    const int level = platform::GraphicsQuality::level();
    EXPECT_EQ(names[static_cast<std::size_t>(level)],
              (std::vector<std::string>{"Low", "Medium", "High"}[choice - 1]));
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kGraphics), level);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(menu->qualitySelectedImages[static_cast<std::size_t>(k)]->activeSelf(),
                k == choice - 1)
          << "choice " << choice << ", highlight " << k + 1;
    }
  }
  const int medium = PrefsStore::GetInt(prefs_keys::kGraphics);
  // These lie just outside the choices 1 to 3. Medium, left by the last valid choice, must stay
  // stored, and the refusal is logged.
  for (int wrong : {0, 4}) {
    menu->SetQuality(wrong);
    EXPECT_EQ(PrefsStore::GetInt(prefs_keys::kGraphics), medium);
  }
  EXPECT_TRUE(LogContains("Invalid quality level selected."));
}

}  // namespace
