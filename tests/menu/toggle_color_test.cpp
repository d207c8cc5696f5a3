/*
 * Checks the two switches of one component: one flips the image between two colours, the other
 * flips a bool on the animator, and each has its own reset. The test follows both the component's
 * flags and what they drive.
 */
#include "menu/toggle_color.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/present/animator.h"
#include "platform/present/ui/ui_image.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::toggle_color;

namespace {

class ToggleColorTest : public testing_support::EngineTest {};

TEST_F(ToggleColorTest, BothSwitchesFlipAndResetToTheirFirstState) {
  engine().BeginBuild();
  GameObject* go = Create("Button");
  auto* image = go->AddComponent<Image>();
  auto* animator = go->AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>();
  // Declares the parameter under the component's own constant, so the GetBool checks below read
  // the same bool that color_change and reset_anim set.
  controller->AddBool(toggle_color::kIsChangeParameter);
  controller->AddState("Idle", 1.0f, true);
  controller->defaultState = "Idle";
  animator->runtimeAnimatorController = controller;
  auto* toggle = go->AddComponent<toggle_color>();
  toggle->color1 = Color{1, 0, 0, 1};
  toggle->color2 = Color{0, 0, 1, 1};
  engine().EndBuild();

  toggle->modify_color();
  EXPECT_EQ(image->color, toggle->color2);
  toggle->modify_color();
  EXPECT_EQ(image->color, toggle->color1) << "twice is back to the first colour";
  // This third flip leaves the second colour showing, which gives reset_color something to undo.
  toggle->modify_color();
  toggle->reset_color();
  EXPECT_FALSE(toggle->modifyColor);
  EXPECT_EQ(image->color, toggle->color1);

  toggle->color_change();
  EXPECT_TRUE(animator->GetBool(toggle_color::kIsChangeParameter));
  toggle->reset_anim();
  EXPECT_FALSE(toggle->changeColor);
  EXPECT_FALSE(animator->GetBool(toggle_color::kIsChangeParameter));
}

}  // namespace
