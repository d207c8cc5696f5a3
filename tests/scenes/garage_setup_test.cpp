/*
 * Drives the garage through the main menu's own buttons and checks the panels, the saved choices
 * and the coins that result. The fixture stores a player with 2000 coins, loads the menu and keeps
 * the garage's manager for the tests. Each test goes to the showroom, presses Customise and then
 * works in one category's tab. Results are read from the stored preferences as well as from the
 * manager, because a purchase or a choice has to outlast the scene.
 */
#include "scenes/garage_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menu/bus_customization_manager.h"
#include "menu/main_menu_controller.h"
#include "platform/core/platform.h"
#include "platform/present/camera.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/services/prefs_store.h"
#include "scenes/bus_templates.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace {

using game::CustomizationsManager;
using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;

class GarageSceneTest : public testing_support::GameSceneTest {
 protected:
  // The preferences come before Load because the menu acts on them as it starts. Without
  // kFirstTime the first-run setup would apply, with its 1000 coins in place of these 2000. The
  // manager's instance exists once the scene is loaded, so it is fetched last.
  void SetUp() override {
    GameSceneTest::SetUp();
    PrefsStore::SetInt(keys::kFirstTime, 1);
    PrefsStore::SetInt(keys::kCoins, 2000);
    Load(game::scenes::kMainMenu);
    garage = CustomizationsManager::instance.get();
  }
  // Presses a button by its path and runs a frame so that the effects can be seen at once. A
  // missing object or button is reported with its path and gives false, as does a press the button
  // refuses, so callers wrap it in ASSERT_TRUE to stop there.
  bool Click(const std::string& path) {
    GameObject* go = platform::FindObject(path, true);
    EXPECT_NE(go, nullptr) << path;
    auto* button = go ? go->GetComponent<platform::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << path;
    const bool clicked = button && button->Click();
    Step();
    return clicked;
  }
  CustomizationsManager* garage = nullptr;
};

TEST_F(GarageSceneTest, TheMenuOpensTheGarageOnTheChosenBusWithEveryCategoryBound) {
  ASSERT_NE(garage, nullptr);
  GameObject* panel = platform::FindObject("Canvas/Garage", true);
  ASSERT_EQ(panel, garage->garagePanel.get());
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_EQ(garage->vehiclesCustomizations.size(), game::scenes::DefaultBusModels().size());

  // From the landing panel's garage button to the showroom, on to bus 2, and customise.
  PrefsStore::SetInt(keys::Bus(2), 1);
  game::mainMenuController* menu = game::mainMenuController::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->landingPanelFunction(6);
  menu->IncrementTruck(2);
  Step();
  ASSERT_TRUE(Click("Canvas/BusSelectionPanel/Customise"));
  EXPECT_EQ(PrefsStore::GetInt(keys::kSelectedBus), 2);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(garage->currentVehicle, 2);
  EXPECT_TRUE(garage->vehiclesCustomizations[2]->gameObject().activeInHierarchy());
  EXPECT_TRUE(garage->bodyPaintCam->activeInHierarchy());
  EXPECT_TRUE(garage->bodyPaintCam->GetComponent<platform::Camera>()->targetTexture);

  // The order must follow kLockFamilies, since the loop pairs the two by index. Each list needs as
  // many locks as the number of its family's last option.
  const std::size_t locks[] = {garage->bodyPaintLocks.size(),    garage->rimsLocks.size(),
                               garage->windowPaintLocks.size(),  garage->rimsPaintLocks.size(),
                               garage->caliperPaintLocks.size(), garage->spoilerLocks.size(),
                               garage->numberPlateLocks.size()};
  for (std::size_t c = 0; c < 7; ++c) {
    EXPECT_EQ(locks[c], static_cast<std::size_t>(keys::kLockFamilies[c].lastOption)) << c;
  }

  // The spoiler tab, a locked spoiler, the basket bought, saved and the garage left.
  ASSERT_TRUE(Click("Canvas/Garage/Tabs/Content/Spoiler"));
  EXPECT_TRUE(garage->spoilerPortion->activeInHierarchy());
  EXPECT_TRUE(garage->spoilerCam->activeInHierarchy());
  ASSERT_TRUE(Click("Canvas/Garage/SpoilerPortion/List/Content/Option4"));
  // Choosing a locked option puts its price in the basket, and leaving with a save stays hidden
  // until that is paid. Buying takes 2000 - 500 = 1500 and stores the unlock for this bus and
  // option, here bus 2 and option 4.
  EXPECT_EQ(garage->price, 500);
  EXPECT_FALSE(platform::FindObject("Canvas/Garage/SaveAndLeave", true)->activeSelf());
  ASSERT_TRUE(Click("Canvas/Garage/BuyButton"));
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1500);
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleSpoilerLocks(2, 4)), 1);
  ASSERT_TRUE(Click("Canvas/Garage/SaveAndLeave"));
  EXPECT_EQ(PrefsStore::GetInt(keys::VehicleSpoiler(2)), 4);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GarageSceneTest, ThePlateFieldHoldsNoMoreThanAPlateAndStoresWhatWasTyped) {
  game::mainMenuController::instance->landingPanelFunction(6);
  Step();
  ASSERT_TRUE(Click("Canvas/BusSelectionPanel/Customise"));
  ASSERT_TRUE(Click("Canvas/Garage/Tabs/Content/Plate"));
  GameObject* field = platform::FindObject("Canvas/Garage/PlatePortion/PlateText", true);
  ASSERT_NE(field, nullptr);
  auto* input = field->GetComponent<platform::InputField>();
  EXPECT_EQ(input->text(), "Brindlecraft Studios");
  input->ActivateInputField();
  // The default text is already 20 characters long, the most a plate holds, so it has to be
  // cleared or nothing could be typed.
  input->SetText("");
  input->TypeText("MY OWN PLATE TEXT IS LONG");
  input->DeactivateInputField();
  // Of the 25 characters typed, the first 20 are kept, which cuts the text after "IS". Ending the
  // edit is enough to store it, and leaving without a save must not undo that.
  EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(0)), "MY OWN PLATE TEXT IS");
  ASSERT_TRUE(Click("Canvas/Garage/Leave"));
  EXPECT_EQ(PrefsStore::GetString(keys::VehiclePlateText(0)), "MY OWN PLATE TEXT IS");
}

// A locked choice pops the category's option number to draw the eye: from the size the layout
// gives it, sideways and upright (where it is drawn twice as large), never below that size, and
// back to it at the end.
TEST_F(GarageSceneTest, TheOptionNumberPopsFromItsOwnSizeSidewaysAndUpright) {
  game::mainMenuController::instance->landingPanelFunction(6);
  Step();
  ASSERT_TRUE(Click("Canvas/BusSelectionPanel/Customise"));
  ASSERT_TRUE(Click("Canvas/Garage/Tabs/Content/Spoiler"));
  GameObject* number = platform::FindObject("Canvas/Garage/SpoilerPortion/Option", true);
  ASSERT_NE(number, nullptr);
  // Each case picks a different locked option, so the second press is a new choice and not a
  // repeat of the one already in the basket.
  const struct {
    int width, height;
    float layoutScale;
    const char* option;
  } cases[] = {{1280, 720, 1.0f, "Option4"}, {390, 844, 2.0f, "Option5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height > c.width ? "upright" : "sideways");
    UseScreen(c.width, c.height);
    // The layout needs a frame or two to take up the new screen, and the scale read next is the
    // one the pop must start from and return to.
    StepFrames(2);
    ASSERT_FLOAT_EQ(number->transform().localScale().x, c.layoutScale);
    ASSERT_TRUE(Click(std::string("Canvas/Garage/SpoilerPortion/List/Content/") + c.option));
    // Click has already run one frame, so sampling begins just inside the pop. The 40 frames that
    // follow must cover the rest of it, because the last check wants the number at rest.
    float smallest = number->transform().localScale().x;
    float largest = smallest;
    for (int frame = 0; frame < 40; ++frame) {
      Step();
      const float scale = number->transform().localScale().x;
      smallest = std::min(smallest, scale);
      largest = std::max(largest, scale);
    }
    EXPECT_GE(smallest, c.layoutScale - 1e-3f) << "the number dips instead of popping";
    // The peak is 1.4 times the layout's own scale: about 1.4 sideways and 2.8 upright. The 5%
    // allowance is there because frames may fall either side of the exact peak.
    EXPECT_NEAR(largest, c.layoutScale * 1.4f, c.layoutScale * 0.05f);
    EXPECT_FLOAT_EQ(number->transform().localScale().x, c.layoutScale) << "back to its size";
  }
}

}  // namespace
