#include "platform/present/key_binding.h"

#include <gtest/gtest.h>

#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_button.h"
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
  StepFrames(3);
  EXPECT_EQ(lights, 1);
  platform::Input::QueuePress(KeyCode::F1);
  StepFrames(2);
  EXPECT_EQ(lights, 2) << "either key";
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(lights, 2) << "another key does nothing";
  EXPECT_FALSE(horn->isOn()) << "an unbound control is left alone";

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
  go->AddComponent<platform::KeyBinding>(std::string(platform::actions::kHorn));
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(honks, 1);

  ASSERT_TRUE(platform::KeyBindingTable::Rebind(platform::actions::kHorn, {KeyCode::J}));
  platform::Input::QueuePress(KeyCode::H);
  StepFrames(2);
  EXPECT_EQ(honks, 1) << "the old key is free";
  platform::Input::QueuePress(KeyCode::J);
  StepFrames(2);
  EXPECT_EQ(honks, 2);
  platform::KeyBindingTable::Reset();
}

}  // namespace
}  // namespace sdl_tests
