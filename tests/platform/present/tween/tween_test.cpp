/*
 * Checks single tweens: easing, delay, loops, ids, targets, killing, restarting and failing
 * setters. A tween reads its start through a getter and writes each step through a setter, so the
 * tests watch ordinary variables or transforms while StepFor advances the engine. Tweens register
 * with Tweener as they are made, which is why many tests keep no handle and reach them later by
 * id, by target or through the active count. Settings are chained onto a tween before the first
 * step that should see them.
 */
#include "platform/present/tween/tweener.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/present/tween/tween_core.h"
#include "platform/present/ui/ui_scrollbar.h"
#include "support/engine_fixture.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Tween;
using platform::Tweener;
using platform::Vec3;

class TweenTest : public testing_support::EngineTest {
 protected:
  float x = 0.0f;
  Tween TweenX(float to, float duration) {
    // The lambdas reach x through this, and the tween has no target object, so killing by object
    // cannot find it.
    return Tweener::To<float>([this] { return x; }, [this](float v) { x = v; }, to, duration);
  }
};

TEST_F(TweenTest, MovesWithTheDefaultEaseFromTheNextFrame) {
  EXPECT_EQ(Tweener::defaultEase, Ease::OutQuad);
  bool done = false;
  TweenX(10.0f, 1.0f).OnComplete([&] { done = true; });
  StepFor(0.5);
  EXPECT_NEAR(x, 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75
  EXPECT_FALSE(done);
  StepFor(0.5);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(Tweener::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, CapturesItsStartWhenItsDelayIsOver) {
  // The level list's two-step scroll: jump to 0.7, then ease from there.
  x = 0.2f;
  // A tween of zero duration still waits for the next step to write its value, then ends there.
  TweenX(0.7f, 0.0f);
  TweenX(0.0f, 1.0f).SetDelay(0.3f).SetEase(Ease::Linear);
  Step();
  EXPECT_FLOAT_EQ(x, 0.7f);
  // One frame has already passed in Step, so it is subtracted to land at 0.8 s in total. That is
  // 0.5 s after the delay, halfway from 0.7 to 0, giving 0.35. Had the start been read when the
  // tween was made, it would have been 0.2 and the result 0.1.
  StepFor(0.3 + 0.5 - frameTime);
  EXPECT_NEAR(x, 0.35f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    float midway;  // at 1.25 s, in the second loop
    float atEnd;
    float value = 0.0f;
    int steps = 0;
    int completes = 0;
  };
  // At 1.25 s each tween is a quarter into its second loop. Restart starts over at 0 and reaches
  // 2.5, Yoyo comes back from 10 to 7.5, and Incremental goes on from 10 to 12.5. The array must
  // not be const because the setters and callbacks write into it.
  Case cases[] = {
      {LoopType::Restart, 2.5f, 10.0f},
      {LoopType::Yoyo, 7.5f, 0.0f},
      {LoopType::Incremental, 12.5f, 20.0f},
  };
  for (Case& c : cases) {
    // c refers to an array element, so the captured references stay valid after the loop has moved
    // on.
    Tweener::To<float>([&c] { return c.value; }, [&c](float v) { c.value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&c] { ++c.steps; })
        .OnComplete([&c] { ++c.completes; });
  }
  StepFor(1.25);
  for (const Case& c : cases) {
    EXPECT_NEAR(c.value, c.midway, 1e-3f) << static_cast<int>(c.type);
    EXPECT_EQ(c.steps, 1);
    EXPECT_EQ(c.completes, 0);
  }
  StepFor(1.25);
  // A step completes at the end of each loop, including the last one, whereas completion comes
  // once for the whole tween.
  for (const Case& c : cases) {
    EXPECT_NEAR(c.value, c.atEnd, 1e-3f) << static_cast<int>(c.type);
    EXPECT_EQ(c.steps, 2);
    EXPECT_EQ(c.completes, 1);
  }
}

TEST_F(TweenTest, InfiniteLoopsKeepGoingUntilKilled) {
  TweenX(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetId("pulse");
  // 10.25 s is 20.5 loops of 0.5 s. After an even number of loops the yoyo is going forward again,
  // so x is halfway up at 0.5.
  StepFor(10.25);
  EXPECT_NEAR(x, 0.5f, 1e-2f);
  EXPECT_EQ(Tweener::Kill("pulse"), 1);
  float stopped = x;
  StepFor(1.0);
  EXPECT_FLOAT_EQ(x, stopped);
}

TEST_F(TweenTest, KillByIdStopsOnlyThoseTweensWhereTheyAre) {
  float a = 0.0f;
  float b = 0.0f;
  bool aCompleted = false;
  Tweener::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
      .SetId("menu")
      .OnComplete([&] { aCompleted = true; });
  // Ids may be strings or integers; this one must be untouched by the kills below.
  Tweener::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetId(7);
  StepFor(0.5);
  EXPECT_EQ(Tweener::Kill("menu"), 1);
  EXPECT_EQ(Tweener::Kill("nothing"), 0);
  float aAtKill = a;
  StepFor(1.0);
  // A plain kill leaves the value where it was and does not call OnComplete.
  EXPECT_FLOAT_EQ(a, aAtKill);
  EXPECT_FALSE(aCompleted);
  EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  bool done = false;
  TweenX(4.0f, 2.0f).SetId("bar").OnComplete([&] { done = true; });
  Step();
  // Passing true writes the end value and calls OnComplete within the Kill call, with no further
  // step.
  EXPECT_EQ(Tweener::Kill("bar", true), 1);
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopSilently) {
  auto* bus = Create("Bus");
  auto* other = Create("Other");
  bool completed = false;
  bool killed = false;
  Tweener::Move(bus->transform(), Vec3{10.0f, 0.0f, 0.0f}, 1.0f)
      .OnComplete([&] { completed = true; })
      .OnKill([&] { killed = true; });
  Tweener::LocalMoveX(other->transform(), 5.0f, 1.0f);
  EXPECT_TRUE(Tweener::IsTweening(*bus));
  StepFor(0.25);
  // Destroying the target drops its tween without calling either callback, so callbacks cannot be
  // relied on for cleanup in that case.
  platform::Destroy(bus);
  StepFor(1.0);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(killed);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 5.0f);
  EXPECT_EQ(Tweener::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillByTargetCoversTheObjectsComponents) {
  auto* card = Create("Card");
  Tweener::Scale(card->transform(), 2.0f, 1.0f);
  Tweener::LocalMove(card->transform(), Vec3{1.0f}, 1.0f);
  TweenX(1.0f, 1.0f);
  // The tweens were started on the transform, yet the game object finds both of them. The tween on
  // x has no target and is the one left running.
  EXPECT_EQ(Tweener::Kill(*card), 2);
  EXPECT_FALSE(Tweener::IsTweening(card->transform()));
  EXPECT_EQ(Tweener::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, RotatesTheShortWayOrThroughTheAnglesGiven) {
  auto* fast = Create("Fast");
  auto* beyond = Create("Beyond");
  Tweener::Rotate(fast->transform(), Vec3{0.0f, 360.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Tweener::Rotate(beyond->transform(), Vec3{0.0f, 360.0f, 0.0f}, 1.0f,
                  platform::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  StepFor(0.5);
  // A turn of 360 degrees ends where it began, so the short way is no movement at all.
  // FastBeyond360 goes through the angles as given and is at 180 degrees halfway.
  EXPECT_NEAR(platform::Angle(fast->transform().rotation(), platform::kIdentity), 0.0f, 0.1f);
  EXPECT_NEAR(platform::Angle(beyond->transform().rotation(), platform::kIdentity), 180.0f, 0.5f);
}

TEST_F(TweenTest, FromAndRelative) {
  x = 5.0f;
  // From swaps the ends: the argument becomes the start and the value x had, 5, becomes the goal.
  TweenX(0.0f, 1.0f).From();
  EXPECT_FLOAT_EQ(x, 0.0f);  // jumps to the "from" value at once
  StepFor(1.0);
  EXPECT_FLOAT_EQ(x, 5.0f);

  // The target is taken as an offset from the start, so 5 + 3 ends at 8.
  TweenX(3.0f, 1.0f).SetRelative();
  StepFor(1.0);
  EXPECT_FLOAT_EQ(x, 8.0f);
}

TEST_F(TweenTest, AKeptTweenRestartsFromItsStart) {
  // Without auto-kill the finished tween stays active but no longer plays, which keeps the handle
  // usable for Restart.
  Tween t = TweenX(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  StepFor(1.5);
  EXPECT_FLOAT_EQ(x, 10.0f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  // Restart writes the start value at once, before a frame has passed.
  EXPECT_FLOAT_EQ(x, 0.0f);
  StepFor(0.5);
  EXPECT_NEAR(x, 5.0f, 1e-3f);
  t.Pause();
  StepFor(1.0);
  EXPECT_NEAR(x, 5.0f, 1e-3f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, AFailingSetterIsLoggedAndStopsOnlyItsTween) {
  TweenX(1.0f, 1.0f);
  // The throwing setter shares its frames with the healthy tween above, which must still reach 1.
  // Afterwards none is active: the healthy one finished and the failing one was removed.
  Tweener::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("no panel"); }, 1.0f,
                     1.0f);
  StepFor(1.0);
  EXPECT_TRUE(LogContains("no panel"));
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_EQ(Tweener::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ScrollTellsTheScrollbarsListenersAtEveryStep) {
  auto* bar = Create("Bar")->AddComponent<platform::Scrollbar>();
  int heard = 0;
  float last = -1.0f;
  bar->onValueChanged.AddListener([&](float v) {
    ++heard;
    last = v;
  });
  Tweener::Scroll(*bar, 0.25f, 1.0f).SetEase(Ease::Linear);
  StepFor(1.0);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  EXPECT_FLOAT_EQ(last, 0.25f);
  // A lower bound is enough to show that listeners hear the steps on the way and not just the
  // final value.
  EXPECT_GT(heard, 30);
}

TEST_F(TweenTest, IntegerTweensRoundTheirSteps) {
  int n = 0;
  std::vector<int> seen;
  Tweener::To<int>([&] { return n; },
                   [&](int v) {
                     n = v;
                     seen.push_back(v);
                   },
                   250, 2.0f)
      .SetEase(Ease::Linear);
  StepFor(1.0);
  EXPECT_EQ(n, 125);
  StepFor(1.0);
  EXPECT_EQ(n, 250);
  // Rounding must never make the count step backwards; repeated values are allowed.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
