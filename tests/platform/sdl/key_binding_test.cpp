/*
 * Queues key presses, runs a few frames and counts which controls were pressed by their
 * KeyBinding. A binding acts on the button or toggle of its own object and gets its keys either as
 * a fixed list or through a named action in KeyBindingTable, which can be rebound while the
 * binding exists. The later cases check when a press must go unanswered: the control is hidden,
 * covered by another panel or not interactable.
 */
#include "platform/present/ui/key_binding.h"

#include <gtest/gtest.h>

#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/present/ui/ui_toggle.h"
#include "support/engine_fixture.h"

namespace sdl_tests {
namespace {

using platform::KeyCode;

class KeyBindingTest : public testing_support::EngineTest {};

TEST_F(KeyBindingTest, AKeyPressesItsOwnControlOncePerPress) {
  int lights = 0;
  platform::GameObject* go = Create("Lights");
  auto* button = go->AddComponent<platform::Button>();
  button->onClick.AddListener([&] { ++lights; });
  go->AddComponent<platform::KeyBinding>(std::vector<KeyCode>{KeyCode::L, KeyCode::F1});
  platform::GameObject* other = Create("Horn");
  auto* horn = other->AddComponent<platform::Toggle>();

  platform::Input::QueuePress(KeyCode::L);
  // Running more frames than one press needs shows that it is not counted again in a later frame.
  StepFrames(3);
  EXPECT_EQ(lights, 1);
  platform::Input::QueuePress(KeyCode::F1);
  StepFrames(2);
  EXPECT_EQ(lights, 2) << "either key";
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(lights, 2) << "another key does nothing";
  EXPECT_FALSE(horn->isOn()) << "an unbound control is left alone";

  // The earlier H press came before this binding existed, so it takes a new one to flip the
  // toggle.
  other->AddComponent<platform::KeyBinding>(std::vector<KeyCode>{KeyCode::H});
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_TRUE(horn->isOn()) << "a toggle flips as if clicked";

  go->SetActive(false);
  platform::Input::QueuePress(KeyCode::L);
  StepFrames(2);
  EXPECT_EQ(lights, 2) << "a hidden button's key is dead";
}

TEST_F(KeyBindingTest, AnActionsBindingFollowsTheSettingsRebind) {
  int honks = 0;
  platform::GameObject* go = Create("Horn");
  go->AddComponent<platform::Button>()->onClick.AddListener([&] { ++honks; });
  // Given an action's name instead of keys, the binding follows whatever keys the table holds for
  // that action.
  go->AddComponent<platform::KeyBinding>(std::string(platform::actions::kHorn));
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(honks, 1);

  // The binding is not told of the change or added again; the next presses show that it picks up
  // the new key.
  ASSERT_TRUE(platform::KeyBindingTable::Rebind(platform::actions::kHorn, {KeyCode::J}));
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(honks, 1) << "the old key is free";
  platform::Input::QueuePress(KeyCode::J);
  StepFrames(2);
  EXPECT_EQ(honks, 2);
  // The table outlives the test, so the default keys are restored for the tests that follow.
  platform::KeyBindingTable::Reset();
}

/// A full-screen panel under `canvas` that takes the pointer, hidden, with a
/// close button in its middle.
platform::GameObject* Overlay(const std::string& name, platform::GameObject* canvas) {
  platform::GameObject* panel = platform::CreateUiObject(name, &canvas->transform());
  // Filling the canvas is what lets the panel cover every control beneath it.
  panel->GetComponent<platform::RectTransform>()->Stretch();
  panel->AddComponent<platform::Image>();
  panel->SetActive(false);
  return panel;
}

// The listener keeps a reference to clicks, so the caller's counter must live as long as the
// button can be pressed. No position is set, so buttons made here share the same place within
// their parents and a full-screen panel lies over those behind it.
platform::Button* ButtonUnder(const std::string& name, platform::GameObject* parent, int& clicks) {
  platform::GameObject* go = platform::CreateUiObject(name, &parent->transform());
  go->GetComponent<platform::RectTransform>()->sizeDelta = {120.0f, 60.0f};
  auto* button = go->AddComponent<platform::Button>();
  button->targetGraphic = go->AddComponent<platform::Image>();
  button->onClick.AddListener([&clicks] { ++clicks; });
  return button;
}

// The loading screen over the HUD takes the pause key as it takes a finger; a
// pause panel with its own Escape binding closes on the next Escape, not on
// the press that opened it.
TEST_F(KeyBindingTest, AKeyReachesOnlyWhatAPlayerCouldPress) {
  platform::GameObject* canvas = platform::CreateUiObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  int pauses = 0;
  int resumes = 0;
  // The order of creation matters: hud, pause panel and loading screen are siblings on the canvas,
  // and the later ones lie on top when active.
  platform::GameObject* hud = platform::CreateUiObject("Hud", &canvas->transform());
  hud->GetComponent<platform::RectTransform>()->Stretch();
  platform::Button* pause = ButtonUnder("Pause", hud, pauses);
  platform::GameObject* pausePanel = Overlay("PausePanel", canvas);
  platform::Button* resume = ButtonUnder("Resume", pausePanel, resumes);
  platform::GameObject* loading = Overlay("Loading", canvas);
  // The counters were attached when the buttons were made; these second listeners open and close
  // the panel. Both buttons are bound to the same two keys, so only what is shown and on top
  // decides which one answers.
  pause->onClick.AddListener([&] { pausePanel->SetActive(true); });
  resume->onClick.AddListener([&] { pausePanel->SetActive(false); });
  pause->gameObject().AddComponent<platform::KeyBinding>(
      std::vector<KeyCode>{KeyCode::Escape, KeyCode::P});
  resume->gameObject().AddComponent<platform::KeyBinding>(
      std::vector<KeyCode>{KeyCode::Escape, KeyCode::P});

  loading->SetActive(true);
  platform::Input::QueuePress(KeyCode::Escape);
  StepFrames(2);
  EXPECT_EQ(pauses, 0) << "the loading screen covers the pause button";
  EXPECT_FALSE(pausePanel->activeSelf());

  loading->SetActive(false);
  platform::Input::QueuePress(KeyCode::Escape);
  // The second frame runs with the panel already open, which gives its Escape binding the chance
  // to react wrongly to the same press.
  StepFrames(2);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 0) << "the press that opened the panel does not close it";
  EXPECT_TRUE(pausePanel->activeSelf());

  platform::Input::QueuePress(KeyCode::P);
  StepFrames(2);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(pauses, 1) << "the open panel covers the pause button";
  EXPECT_FALSE(pausePanel->activeSelf());

  // Opened and closed again: the panel's binding has run before and still waits a press.
  for (int round = 0; round < 2; ++round) {
    platform::Input::QueuePress(KeyCode::Escape);
    StepFrames(2);
    EXPECT_TRUE(pausePanel->activeSelf());
    platform::Input::QueuePress(KeyCode::Escape);
    StepFrames(2);
    EXPECT_FALSE(pausePanel->activeSelf());
  }
  // One opening before the loop and two inside it make three, and the same holds for the closings.
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(resumes, 3);

  // The panel is closed and nothing covers the button now, so the flag alone must stop the key.
  pause->interactable = false;
  platform::Input::QueuePress(KeyCode::Escape);
  StepFrames(2);
  EXPECT_EQ(pauses, 3) << "a control that cannot be pressed takes no key";
}

}  // namespace
}  // namespace sdl_tests
