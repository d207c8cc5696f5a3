/*
 * Checks animations that are set up as components and started either directly or by id through
 * Tweener. An id can belong to several animations, and a restart by id has to reach them whether
 * their tween is waiting, finished, killed or on an object that has not woken yet. The start value
 * is kept from the first play, so a restart always returns there.
 */
#include "platform/present/tween/tween_animation.h"

#include <gtest/gtest.h>

#include "platform/present/tween/tweener.h"
#include "platform/present/ui/ui_canvas_group.h"
#include "support/engine_fixture.h"

namespace {

using platform::TweenAnimation;
using platform::Tweener;
using platform::Vec3;

class TweenAnimationTest : public testing_support::EngineTest {
 protected:
  // Builds an object that moves in y from 0 to the given height in 0.5 s. The linear ease keeps
  // halfway values easy to work out.
  TweenAnimation* Panel(const std::string& name, const std::string& id, float y, bool autoKill,
                        bool active = true) {
    engine().BeginBuild();
    auto* go = Create(name);
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->id = id;
    anim->animationType = TweenAnimation::AnimationType::LocalMove;
    anim->endValueV3 = Vec3{0.0f, y, 0.0f};
    anim->duration = 0.5f;
    anim->easeType = platform::Ease::Linear;
    anim->autoPlay = false;
    anim->autoKill = autoKill;
    // This comes before EndBuild, so an object made inactive here has not woken when the test
    // starts.
    go->SetActive(active);
    engine().EndBuild();
    return anim;
  }
  float Y(TweenAnimation* a) { return a->transform().localPosition().y; }
};

TEST_F(TweenAnimationTest, RestartByIdPlaysEveryAnimationWithThatId) {
  auto* show = Panel("Show", "psf11", 100.0f, false);
  auto* alsoShow = Panel("AlsoShow", "psf11", 50.0f, false);
  auto* hide = Panel("Hide", "psf22", -100.0f, false);
  StepFor(1.0);
  EXPECT_FLOAT_EQ(Y(show), 0.0f);  // not played on its own

  // The return value counts the animations reached, here the two that share the id.
  EXPECT_EQ(Tweener::Restart("psf11"), 2);
  StepFor(0.25);
  // 0.25 s of 0.5 s is half the way: 50 of 100 here and 25 of 50 for the other.
  EXPECT_NEAR(Y(show), 50.0f, 0.5f);
  EXPECT_NEAR(Y(alsoShow), 25.0f, 0.5f);
  EXPECT_FLOAT_EQ(Y(hide), 0.0f);
  StepFor(0.5);
  EXPECT_FLOAT_EQ(Y(show), 100.0f);

  // Restarting again goes back to where the first play started.
  Tweener::Restart("psf11");
  EXPECT_FLOAT_EQ(Y(show), 0.0f);
  StepFor(0.5);
  EXPECT_FLOAT_EQ(Y(show), 100.0f);
}

TEST_F(TweenAnimationTest, AKilledAnimationIsSetUpAgainFromItsFirstStart) {
  auto* anim = Panel("Label", "pulse", 10.0f, true);
  int completes = 0;
  anim->onComplete.AddListener([&] { ++completes; });
  anim->Play();
  StepFor(0.6);
  EXPECT_FLOAT_EQ(Y(anim), 10.0f);
  // With autoKill the tween is dropped on completion, though the component and its id remain.
  EXPECT_FALSE(anim->tween().IsActive());
  EXPECT_EQ(completes, 1);

  EXPECT_EQ(Tweener::Restart("pulse"), 1);
  // The restart builds a new tween, which must begin at 0 and not at the 10 where the object
  // stood. The value is set at once, before any Step.
  EXPECT_FLOAT_EQ(Y(anim), 0.0f);
  StepFor(0.25);
  EXPECT_NEAR(Y(anim), 5.0f, 0.2f);
  StepFor(0.5);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenAnimationTest, RestartedByIdWhileHiddenItKeepsPlayingWhenShown) {
  auto* anim = Panel("Hidden", "psf11", 100.0f, false, false);  // never awake yet
  Tweener::Restart("psf11");
  StepFor(0.25);
  anim->gameObject().SetActive(true);  // wakes only now
  // The tween has already run 0.25 s while hidden, so this completes its 0.5 s. Had waking started
  // it over, y would be 50.
  StepFor(0.25);
  EXPECT_FLOAT_EQ(Y(anim), 100.0f);
  // Waking must not add a second tween beside the first. The finished one still counts because
  // autoKill is off.
  EXPECT_EQ(Tweener::TotalActiveTweens(), 1);
}

TEST_F(TweenAnimationTest, FadeAnimatesTheCanvasGroup) {
  engine().BeginBuild();
  auto* go = Create("Feedback");
  auto* group = go->AddComponent<platform::CanvasGroup>();
  auto* anim = go->AddComponent<TweenAnimation>();
  anim->animationType = TweenAnimation::AnimationType::Fade;
  anim->endValueFloat = 0.0f;
  anim->duration = 1.0f;
  anim->delay = 0.5f;
  engine().EndBuild();
  StepFor(0.5);
  // The animation started by itself at EndBuild, but the 0.5 s delay has only just passed, so
  // alpha has not moved yet.
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  StepFor(1.0);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

}  // namespace
