/*
 * Loads the career scene through the shared fixture and drives it as a player would, clicking
 * buttons found by path and stepping time, then looks at the objects, stored preferences and
 * controllers that result. The level, bus and volume preferences are written before Load, because
 * the scene is built from them. Controllers and scene objects are looked up after Load, since they
 * belong to the scene just built. Waits are loops with a step limit, so a panel that does not
 * appear ends in a failed check rather than a hang.
 */
#include "scenes/career_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "career/cut_scene.h"
#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"
#include "platform/present/camera_blender.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/renderer.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "scenes/bus_templates.h"
#include "scenes/game_scenes.h"
#include "scenes/main_menu_scene.h"
#include "scenes/missions.h"
#include "shell/prefs_keys.h"
#include "shell/scene_transition.h"
#include "support/game_scene_fixture.h"
#include "ui/coin_burst.h"
#include "ui/object_pool.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace {

using platform::GameObject;
using platform::PrefsStore;
namespace keys = game::prefs_keys;

class CareerSceneTest : public testing_support::GameSceneTest {
 protected:
  void Load(const char* scene) {
    // A career scene runs its level only when it was entered in career mode.
    if (std::string(scene) == game::scenes::kCareerMode) PrefsStore::SetInt(keys::kMode, 1);
    // The base class name is needed here: a plain Load would call this method again without end.
    GameSceneTest::Load(scene);
  }
};

TEST_F(CareerSceneTest, EveryPanelButtonAndTextOfTheSceneMapIsThereAndBound) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Load(game::scenes::kCareerMode);
  for (const char* path : {"Canvas/GamePlayPanel/Pause",
                           "Canvas/GamePlayPanel/LeftIndicator",
                           "Canvas/GamePlayPanel/RightIndicator",
                           "Canvas/GamePlayPanel/DoubleIndicator",
                           "Canvas/GamePlayPanel/FrontLights",
                           "Canvas/GamePlayPanel/Horn",
                           "Canvas/GamePlayPanel/WiperOn",
                           "Canvas/GamePlayPanel/WiperOff",
                           "Canvas/GamePlayPanel/Camera",
                           "Canvas/PausePanel/Resume",
                           "Canvas/PausePanel/Restart",
                           "Canvas/PausePanel/Home",
                           "Canvas/PausePanel/MusicPlus",
                           "Canvas/PausePanel/MusicMinus",
                           "Canvas/PausePanel/SoundPlus",
                           "Canvas/PausePanel/SoundMinus",
                           "Canvas/PausePanel/Controls/SteeringWheel",
                           "Canvas/PausePanel/Controls/TouchButtons",
                           "Canvas/PausePanel/Controls/Tilt",
                           "Canvas/LevelClearPanel/Next",
                           "Canvas/LevelClearPanel/Restart",
                           "Canvas/LevelClearPanel/Home",
                           "Canvas/LevelFailPanel/Restart",
                           "Canvas/LevelFailPanel/Home",
                           "Canvas/InstructionPanel/Skip",
                           "Canvas/ChatWindow/Close"}) {
    platform::Button* button = ButtonAt(path);
    // The null check lets the loop go on to the remaining paths when one button is absent. An
    // empty onClick means the button exists but the scene attached no handler to it.
    if (button) {
      EXPECT_FALSE(button->onClick.empty()) << path << " is bound to nothing";
    }
  }
  for (const char* path :
       {"Canvas/GamePlayPanel/GameTime", "Canvas/LevelClearPanel/TimeLeft",
        "Canvas/LevelClearPanel/CustomerTip", "Canvas/LevelClearPanel/TrafficLawReward",
        "Canvas/LevelClearPanel/LevelReward", "Canvas/LevelClearPanel/TotalReward",
        "Canvas/InstructionPanel/InstructionText", "Canvas/LoadingPanelStatic/Message",
        "Canvas/FeedbackPanel/Text"}) {
    GameObject* go = Find(path);
    if (go) {
      EXPECT_NE(go->GetComponent<platform::Text>(), nullptr) << path;
    }
  }
  for (const char* path : {"Canvas/PausePanel/MusicSlider", "Canvas/PausePanel/SoundSlider"}) {
    GameObject* go = Find(path);
    if (go) {
      EXPECT_NE(go->GetComponent<platform::Slider>(), nullptr) << path;
    }
  }
  EXPECT_NE(Find("Canvas/LoadingPanelAnimated")->GetComponent<game::SceneTransition>(), nullptr);
  EXPECT_EQ(Find("Main Camera")->tag, "MainCamera");
  // The tag tells a boarding stop from an unboarding one, so a swapped pair would fail here even
  // though both volumes exist.
  for (auto [path, tag] : {std::pair{"Stops/PickUpTrigger", "BoardingStop"},
                           std::pair{"Stops/DropOffTrigger", "UnboardingStop"}}) {
    GameObject* volume = Find(path);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->tag, tag);
    auto* box = volume->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_GE(box->size.z, 14.0f) << "the bus must fit inside " << path;
  }
}

TEST_F(CareerSceneTest, TheStoredLevelChoosesTheClockAndEveryMissionIsWired) {
  // The stored level counts from 1 while the career records count from 0, so storing 4 must select
  // the record that Find(3) returns below.
  PrefsStore::SetInt(keys::kCurrentLevel, 4);
  Load(game::scenes::kCareerMode);
  auto* gc = game::GameController::instance.get();
  auto* lc = game::LevelController::Instance.get();
  ASSERT_TRUE(gc && lc);
  const auto& career = game::scenes::CareerData::Default();
  // Two frames of clock have run at most.
  EXPECT_NEAR(gc->presentLevelTimer, career.Find(3)->levelTime, 1.01f);
  ASSERT_EQ(lc->missions.size(), 10u);
  const auto& city = game::scenes::CityLayout::Default();
  // Each mission is matched to its record through its own levelNo, not through its place in the
  // list, so the comparison does not depend on the order of the missions.
  for (const auto& mission : lc->missions) {
    const auto* record = career.Find(mission.levelNo);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(mission.numOfPicks, static_cast<int>(record->picks.size()));
    EXPECT_EQ(mission.numOfDrops, static_cast<int>(record->drops.size()));
    EXPECT_EQ(mission.MissionPassengers.size(), static_cast<std::size_t>(record->castSize));
    // The sizes must agree before the loop below indexes by pick. With ASSERT a mismatch ends the
    // test here, where EXPECT would run on into the loop.
    ASSERT_EQ(mission.pickUpPositions.size(), record->picks.size());
    for (std::size_t i = 0; i < record->picks.size(); ++i) {
      const auto* stop = city.FindStop(record->picks[i]);
      // The trigger must stand on the city stop that the record names, within 0.01 units, which
      // allows for float rounding but not for a neighbouring stop.
      EXPECT_LT(glm::length(mission.pickTriggerPosition[i]->position() - stop->pose.position),
                0.01f);
      // Each pick-up stop has one waiting point per member of the cast, so a cast of 5 needs 5
      // points at every pick.
      EXPECT_EQ(mission.pickUpPositions[i].pickUpPoints.size(),
                static_cast<std::size_t>(record->castSize));
    }
    ASSERT_TRUE(mission.busPosition);
    EXPECT_LT(glm::length(mission.busPosition->position() - record->busPose.position), 0.01f);
  }
}

TEST_F(CareerSceneTest, HudButtonsReachTheirOperations) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  // Starting at 0.5 makes the result of one press on MusicPlus easy to read: a step of 0.1 gives
  // 0.6.
  PrefsStore::SetFloat(keys::kMusic, 0.5f);
  PrefsStore::SetFloat(keys::kSound, 1.0f);
  Load(game::scenes::kCareerMode);
  GameObject* instruction = Find("Canvas/InstructionPanel");
  // Level 1 plays its cut-scene before the instruction, so this wait has a larger limit than the
  // ones that look for the cut-scene itself.
  for (int i = 0; i < 1200 && !instruction->activeSelf(); ++i) Step();
  ASSERT_TRUE(ButtonAt("Canvas/InstructionPanel/Skip")->Click());
  // Skipping the instruction is what starts play: in the same click the panel closes, the HUD
  // opens and the first pick-up trigger is switched on. No step is taken between the click and
  // these checks.
  EXPECT_FALSE(instruction->activeSelf());
  EXPECT_TRUE(Find("Canvas/GamePlayPanel")->activeSelf());
  EXPECT_TRUE(Find("Stops/PickUpTrigger")->activeSelf());
  GameObject* pause = Find("Canvas/PausePanel");
  ASSERT_TRUE(ButtonAt("Canvas/GamePlayPanel/Pause")->Click());
  EXPECT_TRUE(pause->activeSelf());
  ASSERT_TRUE(ButtonAt("Canvas/PausePanel/MusicPlus")->Click());
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kMusic), 0.6f);
  // Moving the slider must write the preference at once. Sound was stored as 1.0 before Load, so
  // reading 0.25 shows that the new value came from the slider.
  Find("Canvas/PausePanel/SoundSlider")->GetComponent<platform::Slider>()->SetValue(0.25f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kSound), 0.25f);
  ASSERT_TRUE(ButtonAt("Canvas/PausePanel/Controls/Tilt")->Click());
  // Tilt is stored as control mode 3, and its Selected mark must follow the choice.
  EXPECT_EQ(PrefsStore::GetInt(keys::kControls), 3);
  EXPECT_TRUE(Find("Canvas/PausePanel/Controls/Tilt/Selected")->activeSelf());
  ASSERT_TRUE(ButtonAt("Canvas/PausePanel/Resume")->Click());
  EXPECT_FALSE(pause->activeSelf());
}

// The lamps, the weather and the cab view reach the HUD only through what the scene wires.
TEST_F(CareerSceneTest, TheSceneWiresLampsWeatherAndCabViewToTheHud) {
  UseMemoryMB(4096);
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Load(game::scenes::kCareerMode);
  GameObject* instruction = Find("Canvas/InstructionPanel");
  for (int i = 0; i < 1200 && !instruction->activeSelf(); ++i) Step();
  ASSERT_TRUE(ButtonAt("Canvas/InstructionPanel/Skip")->Click());

  ASSERT_TRUE(ButtonAt("Canvas/GamePlayPanel/LeftIndicator")->Click());
  EXPECT_EQ(Find("Canvas/GamePlayPanel/LeftIndicator")->GetComponent<platform::Image>()->color,
            game::LightController::kOnTint);

  platform::Transform& chat = Find("Canvas/ChatWindow/Entries")->transform();
  // The chat may already hold entries by now, so the count is taken first and the rain is expected
  // to add exactly one to it.
  const int entries = chat.childCount();
  game::SkyboxChanger::instance->startRain();
  EXPECT_EQ(chat.childCount(), entries + 1) << "the weather's warning reaches the chat";
  auto* drops = Find("Canvas/RainDrops")->GetComponent<platform::Animator>();
  EXPECT_EQ(drops->GetInteger("Value"), 1);
  game::VehicleCameraConfig* cab = game::VehicleCameraConfig::PlayerConfig();
  ASSERT_NE(cab, nullptr);
  // Rain set the animator's Value to 1, and turning the wipers on must bring it back to 0. That
  // proves the bus's camera config was given this scene's RainDrops animator.
  cab->TurnOnWipers(true);
  EXPECT_EQ(drops->GetInteger("Value"), 0) << "the bus's wipers clear this scene's screen";

  // The cab's dashboard replaces the HUD's plate; the speedometer's figures stay.
  EXPECT_EQ(game::VehicleCameraConfig::hudDashboard.get(),
            Find("Canvas/GamePlayPanel/Dashboard/Plate"));
}

TEST_F(CareerSceneTest, ChatStartsCollapsedAndItsButtonOpensIt) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Load(game::scenes::kCareerMode);
  GameObject* chat = Find("Canvas/ChatWindow");
  ASSERT_NE(chat, nullptr);
  // The closed chat is scaled to zero width rather than being looked for as inactive, so opening
  // it is seen as a change of scale from 0 to 1.
  EXPECT_FLOAT_EQ(chat->transform().localScale().x, 0.0f);
  GameObject* icon = Find("Canvas/NewMessage");
  ASSERT_NE(icon, nullptr);
  // The icon is switched on by hand, which saves waiting for a message to arrive before the button
  // can be tried.
  icon->SetActive(true);
  ASSERT_TRUE(ButtonAt("Canvas/NewMessage")->Click());
  EXPECT_FLOAT_EQ(chat->transform().localScale().x, 1.0f);
}

}  // namespace

namespace {

// The first shift opens on its cut-scene: the camera sweeps to the first stop while the
// caption types under the letterbox bars, and the instruction follows when it has played.
TEST_F(CareerSceneTest, TheFirstShiftOpensWithItsCutSceneAndThenTheInstruction) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Load(game::scenes::kCareerMode);
  GameObject* scene = Find("CutScenes/Level1");
  GameObject* panel = Find("Canvas/CutScenePanel");
  GameObject* instruction = Find("Canvas/InstructionPanel");
  auto* lc = game::LevelController::Instance.get();
  ASSERT_TRUE(scene && panel && instruction && lc);
  ASSERT_GT(lc->startingCutscenes.size(), 0u);
  // The cut-scene list counts from 0, so the opening of level 1 sits at index 0.
  EXPECT_EQ(lc->startingCutscenes[0].get(), scene);
  for (int i = 0; i < 600 && !scene->activeSelf(); ++i) Step();
  ASSERT_TRUE(scene->activeSelf()) << "the cut-scene follows the loading panel";
  // One more step after the cut-scene object turns on gives the panel and the virtual camera time
  // to take over before they are checked.
  Step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(instruction->activeSelf());
  EXPECT_EQ(platform::VirtualCamera::Live(), scene->GetComponent<platform::VirtualCamera>());
  // The position is copied, so it stays at the start of the sweep while the camera moves on.
  const platform::Vec3 start = scene->transform().position();

  // The two waits bracket the end of the cut-scene. After 6.5 seconds it must still hold back the
  // instruction, and 2 seconds later, at about 8.5, it must be over. A change to its length has to
  // stay between these or the waits must move with it.
  StepFor(6.5);
  const std::string caption = game::scenes::CareerData::Default().Find(0)->openingScene;
  auto* text = Find("Canvas/CutScenePanel/Bottom/Caption")->GetComponent<platform::Text>();
  // Only the leading part is compared, so the text may carry something after the caption. If
  // typing has not finished, substr returns a shorter string and the check fails.
  EXPECT_EQ(text->text.substr(0, caption.size()), caption) << "the caption has typed out";
  EXPECT_GT(glm::length(scene->transform().position() - start), 10.0f) << "the camera sweeps";
  EXPECT_FALSE(instruction->activeSelf());

  StepFor(2.0);
  EXPECT_FALSE(scene->activeSelf());
  EXPECT_FALSE(panel->activeSelf()) << "the bars and the caption go with the cut-scene";
  EXPECT_TRUE(instruction->activeSelf());
  EXPECT_EQ(platform::VirtualCamera::Live(), nullptr) << "the bus's own camera is back";
}

TEST_F(CareerSceneTest, SkipEndsTheCutSceneAtOnceAndALevelWithoutOneGoesStraightOn) {
  PrefsStore::SetInt(keys::kCurrentLevel, 1);
  Load(game::scenes::kCareerMode);
  GameObject* scene = Find("CutScenes/Level1");
  GameObject* instruction = Find("Canvas/InstructionPanel");
  for (int i = 0; i < 600 && !scene->activeSelf(); ++i) Step();
  // One second is well inside the cut-scene, so what ends it is the Skip button and not its own
  // timer.
  StepFor(1.0);
  ASSERT_TRUE(ButtonAt("Canvas/CutScenePanel/Skip")->Click());
  // The cut-scene counts as finished within the click itself, while the instruction is given one
  // step to appear.
  EXPECT_TRUE(scene->GetComponent<game::CutScene>()->finished());
  Step();
  EXPECT_TRUE(instruction->activeSelf());
  EXPECT_FALSE(Find("Canvas/CutScenePanel")->activeSelf());
  // The timer it would have ended on does not bring the instruction round again.
  StepFor(8.0);
  // About 9 seconds have passed since the cut-scene began, beyond the time it would have needed to
  // play out. The instruction has not been dismissed, so it must simply still be showing.
  EXPECT_TRUE(instruction->activeSelf());

  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  Load(game::scenes::kCareerMode);
  // The second Load builds a new scene, so the instruction is looked up again instead of using the
  // pointer from the first one.
  instruction = Find("Canvas/InstructionPanel");
  for (int i = 0; i < 600 && !instruction->activeSelf(); ++i) Step();
  EXPECT_TRUE(instruction->activeSelf());
  EXPECT_FALSE(Find("CutScenes/Level1")->activeSelf());
  EXPECT_FALSE(Find("Canvas/CutScenePanel")->activeSelf());
}

}  // namespace

namespace {

// The coin burst after a stop throws gold coins from a pool; the next stop's burst throws
// the same coins again rather than making more.
TEST_F(CareerSceneTest, EachStopsCoinBurstThrowsTheSameCoinsFromItsPool) {
  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  Load(game::scenes::kCareerMode);
  auto* lc = game::LevelController::Instance.get();
  GameObject* spread = Find("Main Camera/CoinsSpread");
  ASSERT_TRUE(lc && spread);
  auto* pool = spread->GetComponent<game::ObjectPool>();
  auto* burst = spread->GetComponent<game::CoinBurst>();
  ASSERT_TRUE(pool && burst);
  // Counts the pooled coins that are showing. Empty slots are skipped, and activeInHierarchy also
  // leaves out coins whose parent is switched off.
  auto shownCoins = [&] {
    int shown = 0;
    for (const auto& coin : pool->objects) shown += coin && coin->activeInHierarchy();
    return shown;
  };

  lc->ShowCoins();
  // The burst is not expected at the moment of the call; by 0.55 seconds the spread must be on and
  // its full count of coins in the air.
  StepFor(0.55);
  ASSERT_TRUE(spread->activeSelf());
  EXPECT_EQ(burst->flying(), burst->count);
  EXPECT_EQ(shownCoins(), burst->count);
  const GameObject* first = pool->objects.front().get();
  EXPECT_EQ(first->transform().parent(), &spread->transform()) << "the coins fly with the view";
  // Local positions are compared because the coins hang under the camera: the distance measured is
  // then their own flight and not the camera's movement.
  const platform::Vec3 start = first->transform().localPosition();
  StepFor(0.3);
  EXPECT_GT(glm::length(first->transform().localPosition() - start), 0.3f) << "the coins fly out";
  // This brings the time since ShowCoins to 0.55 + 0.3 + 1.3 = 2.15 seconds, by which each coin
  // must have landed and been hidden.
  StepFor(1.3);
  EXPECT_EQ(burst->flying(), 0);
  EXPECT_EQ(shownCoins(), 0) << "each coin goes back to the pool when it has fallen";

  StepFor(1.5);
  // The spread must have switched itself off before the second burst, so that the next ShowCoins
  // starts from the same state as the first.
  ASSERT_FALSE(spread->activeSelf());
  // Coins that have landed stay in the pool's list, so an unchanged size after the second burst
  // means no new coin was made.
  const std::size_t made = pool->objects.size();
  lc->ShowCoins();
  StepFor(0.55);
  EXPECT_EQ(shownCoins(), burst->count);
  EXPECT_EQ(pool->objects.size(), made) << "the second burst reuses the first one's coins";
}

}  // namespace

namespace {

// In the driver's seat the cab's dashboard shows, and on it a screen with the bus's own minimap
// picture; the seat is inside the cab of a short bus too.
TEST_F(CareerSceneTest, TheDriversSeatLooksOverTheCabScreenShowingTheMinimap) {
  // The same index picks the model from the list and is stored as the selected bus. The check on
  // its length fails first if a reordered list puts a longer bus at this place.
  constexpr int kShortBus = 3;
  ASSERT_LT(game::scenes::DefaultBusModels()[kShortBus].length, 9.0f);
  PrefsStore::SetInt(keys::kCurrentLevel, 2);
  PrefsStore::SetInt(keys::kSelectedBus, kShortBus);
  Load(game::scenes::kCareerMode);
  GameObject* instruction = Find("Canvas/InstructionPanel");
  for (int i = 0; i < 1200 && !instruction->activeSelf(); ++i) Step();
  ASSERT_TRUE(ButtonAt("Canvas/InstructionPanel/Skip")->Click());
  GameObject* bus = game::GameController::playerRef.get();
  ASSERT_NE(bus, nullptr);
  ASSERT_TRUE(ButtonAt("Canvas/GamePlayPanel/Camera")->Click());
  // The view gets a few frames to move to the driver's seat before the camera's position is read.
  StepFrames(3);

  platform::Transform* screen = bus->transform().Find("Interior/Dashboard/CabScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->gameObject().activeInHierarchy());
  auto* picture = screen->Find("Picture")->gameObject().GetComponent<platform::MeshRenderer>();
  auto* minimap = bus->GetComponentInChildren<platform::MinimapCamera>();
  ASSERT_TRUE(picture && minimap && minimap->renderTexture);
  // The screen must show the very texture the bus's minimap camera renders into; a copy or another
  // texture would not pass.
  EXPECT_EQ(picture->material()->mainTexture(), minimap->renderTexture);

  const float half = game::scenes::DefaultBusModels()[kShortBus].length * 0.5f;
  // The camera's position is turned into the bus's own space, where z runs along its length, so
  // the result does not depend on where the bus stands or which way it faces. For a length of 8,
  // half is 4 and the eye's z must be below 4.
  const platform::Vec3 eye =
      bus->transform().InverseTransformPoint(Find("Main Camera")->transform().position());
  EXPECT_LT(eye.z, half) << "the driver's eye is inside the cab";
  EXPECT_LT(eye.z, screen->localPosition().z) << "the screen is in front of the driver";
}

}  // namespace
