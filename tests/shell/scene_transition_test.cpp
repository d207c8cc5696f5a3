/*
 * Checks that showing a loading panel starts loading the scene it names, and that the switch waits
 * until the panel's loading animation has played. MakePanel builds the panel hidden; a test then
 * sets nextSceneName, activates the panel, steps the engine and reads the active scene and the
 * load operation. The name has to be set before activation, since that is when it is read.
 * "Untitled" is the scene that stays active when no switch takes place.
 */
#include "shell/scene_transition.h"

#include <gtest/gtest.h>

#include "platform/present/animator.h"
#include "support/engine_fixture.h"

namespace {

using platform::Animator;
using platform::AnimatorController;
using platform::SceneCatalog;
using platform::SceneManager;

class SceneTransitionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The catalogue is shared by the whole process, so it is emptied first; only the two scenes
    // registered below can then be found by name.
    SceneCatalog::Clear();
    SceneCatalog::Register("Menu",
                           [](platform::Scene&) { platform::CreateGameObject("MenuRoot"); });
    SceneCatalog::Register("CareerMode",
                           [](platform::Scene&) { platform::CreateGameObject("CareerRoot"); });
  }
  void TearDown() override {
    EngineTest::TearDown();
    SceneCatalog::Clear();
  }

  /// A hidden loading panel whose loading animation lasts `seconds` once "isLoading" is set.
  game::SceneTransition* MakePanel(float seconds) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("isLoading");
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Loading", seconds, false);
    controller->AddTransition("Idle", "Loading").If("isLoading");
    panel = Create("LoadingPanel");
    // The animator is assigned and the panel hidden before EndBuild, so the transition is fully
    // wired by then and first comes to life when a test shows the panel.
    engine().BeginBuild();
    auto* animator = panel->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    auto* transition = panel->AddComponent<game::SceneTransition>();
    transition->animator = animator;
    panel->SetActive(false);
    engine().EndBuild();
    return transition;
  }

  std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

  platform::GameObject* panel = nullptr;
};

TEST_F(SceneTransitionTest, SwitchesOnlyAfterTheAnimationHasPlayedOnce) {
  game::SceneTransition* transition = MakePanel(2.0f);
  transition->nextSceneName = "CareerMode";
  panel->SetActive(true);
  // Three frames are 0.05 s, far short of the two-second animation.
  StepFrames(3);
  ASSERT_TRUE(transition->operation());
  // The scene is ready after a frame, but the panel's animation has not played yet.
  EXPECT_FLOAT_EQ(transition->operation()->progress(), 0.9f);
  EXPECT_TRUE(transition->animator->GetBool(game::SceneTransition::IsLoading));
  // This brings the time since activation to about 1.85 s, just under the animation's 2 s; the 0.3
  // s after it passes the end at about 2.15 s.
  StepFor(1.8);
  EXPECT_EQ(ActiveScene(), "Untitled");
  StepFor(0.3);
  EXPECT_EQ(ActiveScene(), "CareerMode");
  EXPECT_TRUE(platform::FindObject("CareerRoot"));
}

TEST_F(SceneTransitionTest, TheNameIsFixedWhenThePanelIsShown) {
  game::SceneTransition* transition = MakePanel(0.5f);
  transition->nextSceneName = "Menu";
  panel->SetActive(true);
  // The load is already bound to "Menu" here, so this later name has no effect.
  transition->nextSceneName = "CareerMode";
  StepFor(1.0);
  EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(SceneTransitionTest, NothingHappensWhileThePanelStaysHidden) {
  game::SceneTransition* transition = MakePanel(0.5f);
  transition->nextSceneName = "CareerMode";
  // Four times the length of the animation, so a load running behind a hidden panel would have
  // switched scenes by now.
  StepFor(2.0);
  EXPECT_FALSE(transition->operation());
  EXPECT_EQ(ActiveScene(), "Untitled");
}

TEST_F(SceneTransitionTest, AnUnknownSceneLeavesThePlayerWhereTheyAre) {
  game::SceneTransition* transition = MakePanel(0.5f);
  transition->nextSceneName = "NoSuchScene";
  panel->SetActive(true);
  StepFor(1.0);
  // An unregistered name yields no operation at all, only a log line that contains the name.
  EXPECT_FALSE(transition->operation());
  EXPECT_EQ(ActiveScene(), "Untitled");
  EXPECT_TRUE(LogContains("NoSuchScene"));
}

TEST_F(SceneTransitionTest, APanelWithoutAnimatorStillChangesScene) {
  // Hidden before the component is added, so that the name can be set before the transition is
  // first active.
  panel = Create("LoadingPanel");
  panel->SetActive(false);
  auto* transition = panel->AddComponent<game::SceneTransition>();
  transition->nextSceneName = "CareerMode";
  panel->SetActive(true);
  // With no animation to wait for, the switch needs only a few frames.
  StepFrames(3);
  EXPECT_EQ(ActiveScene(), "CareerMode");
  EXPECT_TRUE(LogContains("no animator"));
}

}  // namespace
