/*
 * Works the main menu's settings panel through its buttons and checks that a press reaches the
 * engine, the store and the text on the panel. The fixture loads the menu for each test; a test
 * then opens the panel, presses buttons by path and reads the result a frame later. The settings
 * are statics that outlive the scene, so they are reset after each test, and within a test each
 * press builds on the ones before it.
 */
#include "scenes/settings_panel_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/game_scenes.h"
#include "shell/player_settings.h"
#include "shell/prefs_keys.h"
#include "support/game_scene_fixture.h"

namespace {

using platform::GameObject;
using platform::PrefsStore;
using platform::VehicleSettings;
namespace keys = game::prefs_keys;

// Ends in a slash, so that a row's name can follow directly. Being a plain character pointer, it
// needs a std::string on the other side of the plus.
constexpr const char* kBlock = "Canvas/SettingPanel/PlayerSettings/";

class SettingsPanelTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Load(game::scenes::kMainMenu);
  }
  // Without these resets a control size or a left-handed layout chosen in one test would be the
  // starting value of the next, and checks such as "100%" would depend on the order of the tests.
  void TearDown() override {
    game::PlayerSettings::Reset();
    VehicleSettings::Reset();
    GameSceneTest::TearDown();
  }

  // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
  // on. The closing step gives the panel a frame to show the new value before it is read.
  void Click(const std::string& path) {
    GameObject* go = platform::FindObject(path, true);
    ASSERT_NE(go, nullptr) << path;
    auto* button = go->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Click()) << path << " can't be pressed";
    Step();
  }
  // A missing row or text comes back as a marker naming the row, so a failed comparison says which
  // path was wrong and nothing null is followed.
  std::string Shown(const std::string& row) {
    GameObject* go = platform::FindObject(kBlock + row, true);
    auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
    return text ? text->text : "<no text at " + row + ">";
  }
};

TEST_F(SettingsPanelTest, TheMenuOpensTheSettingsWhoseButtonsApplyAndSaveAtOnce) {
  Click("Canvas/LandingPanel/Settings");
  ASSERT_TRUE(platform::FindObject("Canvas/SettingPanel")->activeInHierarchy());
  EXPECT_EQ(Shown("ControlsSize/Value"), "100%");

  Click(std::string(kBlock) + "ControlsSize/Plus");
  // One press is a step of 0.1 from the default 1.0. The same 1.1 must show in the value the
  // controls use, in the store and, as a percentage, on the panel.
  EXPECT_FLOAT_EQ(VehicleSettings::controlsScale, 1.1f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::kControlsSize), 1.1f);
  EXPECT_EQ(Shown("ControlsSize/Value"), "110%");

  Click(std::string(kBlock) + "SteeringSensitivity/Minus");
  EXPECT_FLOAT_EQ(VehicleSettings::steerSensitivity, 0.9f);
  EXPECT_EQ(Shown("SteeringSensitivity/Value"), "0.9");

  Click(std::string(kBlock) + "LeftHanded/Switch");
  EXPECT_TRUE(VehicleSettings::leftHanded);
  EXPECT_EQ(Shown("LeftHanded/Switch/Text"), "On");

  Click(std::string(kBlock) + "CameraDistance/Plus");
  EXPECT_FLOAT_EQ(platform::VehicleCamera::distanceScale, 1.1f);

  Click(std::string(kBlock) + "FrameRateCap/Plus");
  // The choices run 30, 60, no cap, with 0 standing for the last, so a plus from the default 60
  // gives 0 and not a larger number.
  EXPECT_EQ(platform::Application::targetFrameRate, 0);
  EXPECT_EQ(Shown("FrameRateCap/Value"), "No cap (vsync)");

  // Calibrate takes the reading at the moment of the press, so the tilt has to be set first. Only
  // its sideways part, -0.12, becomes the level.
  platform::Input::acceleration = platform::Vec3(-0.12f, -0.99f, 0.0f);
  Click(std::string(kBlock) + "TiltLevel/Calibrate");
  EXPECT_FLOAT_EQ(VehicleSettings::tiltLevel, -0.12f);
  EXPECT_EQ(Shown("TiltLevel/Value"), "-0.12 g");
  // Put back by hand, since the reading is a static that this fixture's TearDown does not restore.
  platform::Input::acceleration = platform::Vec3(0.0f, -1.0f, 0.0f);

  Click("Canvas/SettingPanel/Back");
  EXPECT_FALSE(platform::FindObject("Canvas/SettingPanel", true)->activeInHierarchy());
}

TEST_F(SettingsPanelTest, EveryRowShowsItsValueAndEveryButtonIsBound) {
  Click("Canvas/LandingPanel/Settings");
  // LeftHanded and TiltLevel are not in the list because they are worked by a Switch and a
  // Calibrate button, not by a Minus and Plus pair.
  const char* steppers[] = {"SteeringSensitivity", "TiltSensitivity", "TiltDeadZone",
                            "ControlsSize",        "ControlsOpacity", "CameraDistance",
                            "FrameRateCap"};
  for (const char* row : steppers) {
    EXPECT_FALSE(Shown(std::string(row) + "/Value").empty()) << row;
    for (const char* end : {"/Minus", "/Plus"}) {
      auto* go = platform::FindObject(kBlock + std::string(row) + end, true);
      ASSERT_NE(go, nullptr) << row << end;
      EXPECT_FALSE(go->GetComponent<platform::Button>()->onClick.empty()) << row << end;
    }
  }
  EXPECT_EQ(Shown("LeftHanded/Switch/Text"), "Off");
  EXPECT_EQ(Shown("TiltLevel/Value"), "0.00 g");
}

}  // namespace

namespace {

// The left-handed switch is a two-state button: blue with its knob at the left when off,
// green with the knob slid to the right when on; a saved "on" shows so from the start.
TEST_F(SettingsPanelTest, TheLeftHandedSwitchShowsItsStateInColourAndKnob) {
  const std::string path = std::string(kBlock) + "LeftHanded/Switch";
  // Colour and knob position are returned as one pair, so a whole state can be compared at once
  // with an earlier one.
  auto look = [&] {
    GameObject* go = platform::FindObject(path, true);
    return std::pair{go->GetComponent<platform::Image>()->color,
                     go->transform().Find("Knob")->localPosition().x};
  };
  Click("Canvas/LandingPanel/Settings");
  const auto [offColour, offKnob] = look();
  EXPECT_LT(offKnob, 0.0f);

  Click(path);
  // The knob slides over several frames, so its place is read only after the slide has had time to
  // end.
  StepFor(0.3);
  const auto [onColour, onKnob] = look();
  EXPECT_NE(onColour, offColour);
  EXPECT_GT(onColour.g, onColour.b) << "green when on";
  EXPECT_NEAR(onKnob, -offKnob, 0.01f) << "the knob slid to the other end";

  Click(path);
  StepFor(0.3);
  // Compared exactly, without a tolerance: the slide has to finish on its end position and the
  // colour on its end value, not merely close to them.
  EXPECT_EQ(look(), (std::pair{offColour, offKnob}));

  Click(path);
  // The third press left the switch on. Loading the menu again builds a new panel, so its look can
  // come only from the setting that was kept, not from the old switch.
  platform::SceneManager::LoadScene(game::scenes::kMainMenu);
  StepFrames(2);
  Click("Canvas/LandingPanel/Settings");
  StepFor(0.3);
  EXPECT_EQ(look(), (std::pair{onColour, onKnob})) << "a saved on shows from the start";
}

}  // namespace
