/*
 * Plays the main menu as a player would, from the landing panel through the mode cards and the
 * showroom to a level list, and checks what is shown, stored and loaded on the way. Most tests
 * write the saved progress first and then load the scene, which reads it as it starts. After that
 * they press buttons by path and let time run, since the carousel, the loading panel and the
 * buses' entrance are animated. Layout tests compare the buttons' rectangles on screen, and two of
 * them send pointer input at those places instead of calling a button directly.
 */
#include "scenes/main_menu_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menu/main_menu_controller.h"
#include "platform/core/platform.h"
#include "platform/present/renderer.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/services/share.h"
#include "scenes/bus_templates.h"
#include "scenes/game_scenes.h"
#include "scenes/main_menu_setup.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/game_scene_fixture.h"

namespace {

using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;

// There is no SetUp that loads the scene: a test stores its progress and screen size first and
// then calls Load.
class MainMenuSceneTest : public testing_support::GameSceneTest {
 protected:
  void Load() { GameSceneTest::Load(game::scenes::kMainMenu); }
  /// Play, the mode's card, the bus on show: the way a player reaches a level list.
  void ChooseModeAndBus(const std::string& card) {
    Click("Canvas/LandingPanel/Play");
    StepFor(3.6);  // the carousel's opening show
    Click("Canvas/ModeSelectionPanel/Cards/" + card + "/Play");
    Click("Canvas/BusSelectionPanel/Select");
  }
  // Level numbers start at 1, so Career(3) ends in "/Level3". Tests add "/Lock", "/Hover" or
  // "/Badge/Text" to reach the parts of an entry.
  static std::string Career(int level) {
    return "Canvas/CareerLevels/List/Content/Level" + std::to_string(level);
  }
};

TEST_F(MainMenuSceneTest, AFreshInstallStartsOnTheLandingPanelWithLevelOneOpen) {
  // Wiping every key, whatever the fixture stored included, is what makes this a first run.
  PrefsStore::DeleteAll();
  Load();
  EXPECT_EQ(PrefsStore::GetInt(keys::kFirstTime), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::kCoins), 1000);
  EXPECT_EQ(PrefsStore::GetInt(keys::Bus(0)), 1);
  // HasKey is used because reading a missing number would not show whether a zero had been stored.
  // First-run setup may grant coins and a bus but must not write any progress.
  for (const char* progress : {keys::kMode, keys::kCurrentLevel, keys::kSelectedBus}) {
    EXPECT_FALSE(PrefsStore::HasKey(progress)) << progress;
  }
  EXPECT_FALSE(PrefsStore::HasKey(keys::CareerLevelCompleted(1)));
  EXPECT_TRUE(Find("Canvas/LandingPanel")->activeInHierarchy());
  EXPECT_FALSE(Find("Canvas/ModeSelectionPanel")->activeSelf());
  EXPECT_EQ(TextAt("Canvas/Coins"), "1000");

  ChooseModeAndBus("Career");
  EXPECT_EQ(PrefsStore::GetInt(keys::kMode), 1);
  EXPECT_TRUE(ButtonAt(Career(1))->IsInteractable());
  EXPECT_FALSE(ButtonAt(Career(2))->IsInteractable());
  EXPECT_EQ(TextAt(Career(1) + "/Badge/Text"), "PLAY");
  EXPECT_TRUE(Find(Career(2) + "/Lock")->activeSelf());
}

TEST_F(MainMenuSceneTest, ChoosingACareerLevelLoadsTheCareerAfterTheLoadingPanel) {
  PrefsStore::SetInt(keys::kFirstTime, 1);
  // Together these leave level 3 as the highest open one: 1 and 2 are marked completed, 3 is
  // playable and 4 is still shut.
  PrefsStore::SetInt(keys::kLevelsCleared, 3);
  PrefsStore::SetInt(keys::CareerLevelCompleted(1), 1);
  PrefsStore::SetInt(keys::CareerLevelCompleted(2), 1);
  Load();
  ChooseModeAndBus("Career");
  EXPECT_EQ(TextAt(Career(2) + "/Badge/Text"), "COMPLETED");
  EXPECT_EQ(TextAt(Career(3) + "/Badge/Text"), "PLAY");
  EXPECT_TRUE(Find(Career(3) + "/Hover")->activeSelf()) << "the highest open level stands out";
  EXPECT_FALSE(ButtonAt(Career(4))->IsInteractable());
  Click(Career(3));
  EXPECT_EQ(PrefsStore::GetInt(keys::kCurrentLevel), 3);
  EXPECT_TRUE(Find("Canvas/LoadingPanelAnimated")->activeInHierarchy());
  EXPECT_FALSE(Find("Canvas/CareerLevels")->activeSelf());
  // The panel's message line: the menu's first loading message at once, the next a second on.
  const auto& lines = game::scenes::MainMenuSetup::Default().loadingMessages;
  ASSERT_GE(lines.size(), 2u);
  const std::string message = "Canvas/LoadingPanelAnimated/Message";
  EXPECT_EQ(TextAt(message), lines[0]);
  StepFor(1.0);
  EXPECT_EQ(TextAt(message), lines[1]);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), game::scenes::kMainMenu)
      << "the switch waits for the loading animation";
  // This makes 2.5 s since the level was chosen. After the first second the menu was still the
  // active scene; by now the career must have replaced it.
  StepFor(1.5);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), game::scenes::kCareerMode);
}

TEST_F(MainMenuSceneTest, TheShowroomNamesEachBusAsItsDataDoesAndDrivesItIn) {
  PrefsStore::SetInt(keys::kFirstTime, 1);
  // Bus 0 is the one marked as owned, so the first bus reads UNLOCKED while the second shows its
  // price and the Buy button.
  PrefsStore::SetInt(keys::Bus(0), 1);
  Load();
  const auto& models = game::scenes::DefaultBusModels();
  ASSERT_GE(models.size(), 2u);
  Click("Canvas/LandingPanel/Garage");
  EXPECT_TRUE(Find("Showroom")->activeSelf());
  EXPECT_EQ(TextAt("Canvas/BusSelectionPanel/BusName"), models[0].name);
  EXPECT_EQ(TextAt("Canvas/BusSelectionPanel/Price"), "UNLOCKED");
  Click("Canvas/BusSelectionPanel/Next");
  EXPECT_EQ(TextAt("Canvas/BusSelectionPanel/BusName"), models[1].name);
  EXPECT_EQ(TextAt("Canvas/BusSelectionPanel/Price"), std::to_string(models[1].price));
  EXPECT_TRUE(Find("Canvas/BusSelectionPanel/Buy")->activeSelf());
  GameObject* bus = Find("Showroom/Buses/" + models[1].name);
  GameObject* middle = Find("Showroom/MiddlePoint");
  EXPECT_GT(glm::length(bus->transform().position() - middle->transform().position()), 1.0f)
      << "the new bus enters from the start point";
  // The same distance is measured twice: more than 1 just after Next, then under 0.01 once 8 s
  // have let the bus drive in and stop on the middle point.
  StepFor(8.0);
  EXPECT_LT(glm::length(bus->transform().position() - middle->transform().position()), 0.01f);
}

// Held upright, the landing panel's buttons stand one under another, a thumb's press high,
// on the screen and apart; turned sideways they are back in their places.
TEST_F(MainMenuSceneTest, TheLandingPanelIsLaidOutForAPhoneHeldUpright) {
  // The order is the one expected from top to bottom, since each button is compared with those
  // before it.
  const char* const buttons[] = {"Play", "Garage", "Settings", "Quit", "Share"};
  UseScreen(390, 844);
  Load();
  const platform::Vec2 screen = platform::Screen::size();
  std::vector<platform::Rect> rects;
  for (const char* name : buttons) {
    GameObject* go = Find(std::string("Canvas/LandingPanel/") + name);
    ASSERT_NE(go, nullptr);
    const platform::Rect r = platform::WorldRectOf(*go, screen);
    EXPECT_GE(r.height, 44.0f) << name;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
        << name << " runs off the screen";
    // Compared with all the earlier buttons, not just the last one. y grows downwards, so a button
    // is below another when its top is at or past the other's bottom edge.
    for (const platform::Rect& other : rects) {
      EXPECT_TRUE(r.y >= other.y + other.height) << name << " is not below the one before";
    }
    rects.push_back(r);
  }
  UseScreen(1280, 720);
  Step();
  const platform::Rect play =
      platform::WorldRectOf(*Find("Canvas/LandingPanel/Play"), platform::Screen::size());
  EXPECT_NEAR(play.height, 84.0f, 0.5f) << "sideways, the design's size";
  // Upright again, a press lands where the button is drawn.
  UseScreen(390, 844);
  Step();
  // rects[0] is Play as measured in the first upright layout. The tap therefore also shows that
  // turning the phone and back returns the button to the same place.
  platform::Selectable* tapped = platform::UiEventSystem::Get().Tap(rects[0].center());
  EXPECT_EQ(tapped, ButtonAt("Canvas/LandingPanel/Play"));
}

TEST_F(MainMenuSceneTest, TheShareButtonSharesTheTextWithTheStoreLink) {
  PrefsStore::SetInt(keys::kFirstTime, 1);
  Load();
  Click("Canvas/LandingPanel/Share");
  EXPECT_EQ(platform::Share::lastShared.rfind(
                "Check out this amazing bus simulator game! Play now: https://", 0),
            0u)
      << platform::Share::lastShared;
}

TEST_F(MainMenuSceneTest, TheCarouselShowsItsCardsAfterTheOpeningShow) {
  PrefsStore::SetInt(keys::kFirstTime, 1);
  // One cleared level is what the career card's "1/15" below counts.
  PrefsStore::SetInt(keys::kLevelsCleared, 1);
  Load();
  Click("Canvas/LandingPanel/Play");
  EXPECT_FALSE(Find("Canvas/ModeSelectionPanel/Right")->activeSelf());
  StepFor(4.0);
  EXPECT_TRUE(Find("Canvas/ModeSelectionPanel/Right")->activeSelf());
  EXPECT_FALSE(Find("Canvas/ModeSelectionPanel/Intro")->activeSelf());
  EXPECT_TRUE(Find("Canvas/ModeSelectionPanel/Cards/Career")->activeSelf());
  EXPECT_EQ(TextAt("Canvas/ModeSelectionPanel/Cards/Career/Progress"), "1/15");
  // One press to the left swaps the cards: the open world's comes on and the career's goes off, so
  // they are not left on top of each other.
  Click("Canvas/ModeSelectionPanel/Left");
  StepFor(1.0);
  EXPECT_TRUE(Find("Canvas/ModeSelectionPanel/Cards/OpenWorld")->activeSelf());
  EXPECT_FALSE(Find("Canvas/ModeSelectionPanel/Cards/Career")->activeSelf());
}

// The opening show holds back only the arrows: the first card's Play takes a tap from the first
// frame it is drawn, while the card still fades in and the arrows are still hidden.
TEST_F(MainMenuSceneTest, TheFirstCardsPlayTakesATapDuringTheOpeningShow) {
  PrefsStore::SetInt(keys::kFirstTime, 1);
  Load();
  Click("Canvas/LandingPanel/Play");
  GameObject* play = Find("Canvas/ModeSelectionPanel/Cards/Career/Play");
  ASSERT_NE(play, nullptr);
  // Steps to the first frame in which the button is active and at all visible, without assuming
  // when that is. The limit of 600 frames keeps a card that never appears from hanging the test;
  // the assertion after the loop then reports it.
  for (int frame = 0; frame < 600; ++frame) {
    if (play->activeInHierarchy() && platform::CanvasGroup::EffectiveAlpha(*play) > 0.0f) break;
    Step();
  }
  ASSERT_GT(platform::CanvasGroup::EffectiveAlpha(*play), 0.0f) << "the card never showed";
  // An alpha below one half shows that the loop stopped early in the fade. On a fully shown card
  // the tap would prove nothing about the opening show.
  EXPECT_LT(platform::CanvasGroup::EffectiveAlpha(*play), 0.5f) << "the card is still fading in";
  EXPECT_FALSE(Find("Canvas/ModeSelectionPanel/Right")->activeSelf()) << "the show still runs";

  // Press and release use the same point, three frames apart, like a short real tap. Going through
  // the event system means that anything lying over the card and catching input would make the
  // test fail, which a direct Click would not show.
  const platform::Vec2 at = platform::WorldRectOf(*play, platform::Screen::size()).center();
  platform::UiEventSystem::Get().PointerDown(at);
  StepFrames(3);
  platform::UiEventSystem::Get().PointerUp(at);
  StepFrames(3);
  EXPECT_TRUE(Find("Canvas/BusSelectionPanel")->activeSelf()) << "the tap chose the career";
  EXPECT_EQ(PrefsStore::GetInt(keys::kMode), 1);
}

}  // namespace

TEST_F(MainMenuSceneTest, EachLevelListsScrollHandleLiesWithinItsBar) {
  Load();
  ChooseModeAndBus("Career");
  const platform::Vec2 screen{1280.0f, 720.0f};
  // The walk above opens the career's list alone; the school's is measured by the same rule
  // without being opened.
  for (const char* list : {"Canvas/CareerLevels", "Canvas/SchoolLevels"}) {
    SCOPED_TRACE(list);
    GameObject* bar = Find(std::string(list) + "/Scrollbar");
    GameObject* handle = Find(std::string(list) + "/Scrollbar/Handle");
    ASSERT_TRUE(bar && handle);
    const platform::Rect outer = platform::WorldRectOf(*bar, screen);
    const platform::Rect inner = platform::WorldRectOf(*handle, screen);
    // Half a unit of slack on each side allows for rounding. The handle must lie inside the bar on
    // all four edges.
    EXPECT_GE(inner.x, outer.x - 0.5f);
    EXPECT_LE(inner.max().x, outer.max().x + 0.5f);
    EXPECT_GE(inner.y, outer.y - 0.5f);
    EXPECT_LE(inner.max().y, outer.max().y + 0.5f);
    // A handle shrunk to nothing would pass the four checks above, so it must also have some
    // width.
    EXPECT_GT(inner.width, 1.0f);
  }
}

namespace {

// The showroom's lamp band round the turntable pulses between amber and white while the
// buses are on show.
TEST_F(MainMenuSceneTest, TheShowroomsLampBandPulsesAmberAndWhite) {
  Load();
  Click("Canvas/LandingPanel/Play");
  // The arrows and cards go through their opening show first, as in ChooseModeAndBus; the career's
  // Play then brings up the showroom.
  StepFor(3.6);
  Click("Canvas/ModeSelectionPanel/Cards/Career/Play");
  ASSERT_TRUE(Find("Showroom")->activeInHierarchy());
  auto* band = Find("Showroom/LampBand")->GetComponent<platform::MeshRenderer>();
  ASSERT_NE(band, nullptr);
  // Blue alone tells the two colours apart, being low in amber and high in white. The starting
  // values are the wrong way round on purpose, so that the first sample replaces them.
  float least = 1.0f;
  float most = 0.0f;
  // The 80 frames must take in both ends of the pulse; a band that stayed at one colour would fail
  // one of the two checks below.
  for (int frame = 0; frame < 80; ++frame) {
    Step();
    const float blue = band->material()->color.b;
    least = std::min(least, blue);
    most = std::max(most, blue);
  }
  EXPECT_LT(least, 0.2f) << "amber";
  EXPECT_GT(most, 0.8f) << "white";
}

}  // namespace
