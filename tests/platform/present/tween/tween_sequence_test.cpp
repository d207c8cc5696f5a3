/*
 * Checks how a sequence arranges tweens, intervals and callbacks on one timeline, by building it,
 * stepping engine time and comparing plain floats and recorded events. The fixture floats are
 * written through the setters that Linear makes, so after each StepFor they show where the
 * timeline stands. Linear easing keeps the expected numbers simple: the value is the target times
 * the elapsed share of the duration. The sequence is built in full before the first step, and
 * nothing moves until StepFor runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/present/tween/tweener.h"
#include "support/engine_fixture.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Sequence;
using platform::Tween;
using platform::Tweener;

class TweenSequenceTest : public testing_support::EngineTest {
 protected:
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  Tween Linear(float& v, float to, float duration) {
    // Both lambdas hold a reference to v, so v must outlive the tween; the fixture's members do.
    return Tweener::To<float>([&v] { return v; }, [&v](float n) { v = n; }, to, duration)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TweenSequenceTest, LaysItsPartsOutOnOneTimeline) {
  std::vector<std::string> events;
  Sequence s = Tweener::NewSequence();
  s.Append(Linear(a, 1.0f, 1.0f))
      .Join(Linear(b, 1.0f, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { events.push_back("callback"); })
      .Insert(0.25f, Linear(c, 1.0f, 0.5f))
      .InsertCallback(0.6f, [&] { events.push_back("at 0.6"); });
  s.OnComplete([&] { events.push_back("complete"); });
  // Append puts a at 0 to 1 s, Join starts b beside it, and the interval stretches the end to 1.5
  // s, where the callback sits. The inserted parts end at 0.75 s and 0.6 s, inside that span, so
  // they add nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  StepFor(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  // c runs from 0.25 s to 0.75 s, so 0.5 s is its midpoint.
  EXPECT_NEAR(c, 0.5f, 1e-3f);
  EXPECT_TRUE(events.empty());
  StepFor(0.5);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(events, std::vector<std::string>{"at 0.6"});
  StepFor(0.5);
  // The appended callback and the completion both fall at 1.5 s; the part on the timeline runs
  // first.
  EXPECT_EQ(events, (std::vector<std::string>{"at 0.6", "callback", "complete"}));
}

TEST_F(TweenSequenceTest, StandsStillAtTimeScaleZeroUnlessUnscaled) {
  Sequence frozen = Tweener::NewSequence();
  frozen.AppendInterval(0.5f).Append(Linear(a, 1.0f, 1.0f));
  Sequence unscaled = Tweener::NewSequence();
  unscaled.AppendInterval(0.5f).Append(Linear(b, 1.0f, 1.0f));
  unscaled.SetUpdate(true);
  bool unscaledDone = false;
  unscaled.OnComplete([&] { unscaledDone = true; });

  platform::Time::timeScale = 0.0f;
  StepFor(1.0);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  StepFor(0.5);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_TRUE(unscaledDone);
  EXPECT_TRUE(frozen.IsPlaying());

  platform::Time::timeScale = 1.0f;
  // The frozen sequence used up none of its time, so it still needs its whole 1.5 s: 0.5 s of
  // interval and 1 s of tween.
  StepFor(1.5);
  EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, RestartLoopsReplayThePartsAndCallbacks) {
  int calls = 0;
  Sequence s = Tweener::NewSequence();
  s.Append(Linear(a, 1.0f, 0.5f)).Append(Linear(b, 1.0f, 0.5f)).AppendCallback([&] { ++calls; });
  s.SetLoops(2, LoopType::Restart);
  // One pass lasts 1 s, so 1.25 s is 0.25 s into the second, where a is halfway through its 0.5 s.
  StepFor(1.25);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(b, 0.0f);  // rewound for the second loop
  StepFor(1.0);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenSequenceTest, AYoyoPartFinishesItsOwnLoopsInsideTheTimeline) {
  // The card's reveal: a there-and-back scale joined to the last half flip.
  bool scaledBack = false;
  Sequence s = Tweener::NewSequence();
  s.Append(Linear(a, 1.0f, 0.25f))
      .Join(
          Linear(b, 1.2f, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { scaledBack = true; }))
      .Append(Linear(c, 1.0f, 0.25f));
  // The two yoyo loops make b 0.5 s long, twice as long as a, so c is laid out from 0.5 s to 0.75
  // s. At 0.25 s b is at its turning point and has not completed.
  StepFor(0.25);
  EXPECT_NEAR(b, 1.2f, 1e-3f);
  EXPECT_FALSE(scaledBack);
  StepFor(0.25);
  EXPECT_NEAR(b, 0.0f, 1e-3f);
  EXPECT_TRUE(scaledBack);
  EXPECT_NEAR(c, 0.0f, 1e-3f);  // starts only after the longest part before it
  StepFor(0.25);
  EXPECT_FLOAT_EQ(c, 1.0f);
}

TEST_F(TweenSequenceTest, PrependIntervalAndKillById) {
  Sequence s = Tweener::NewSequence();
  s.Append(Linear(a, 1.0f, 1.0f)).PrependInterval(1.0f);
  s.SetId("show");
  StepFor(1.5);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  // The count is one for the whole sequence; the tween inside it is not counted separately.
  EXPECT_EQ(Tweener::Kill("show"), 1);
  StepFor(1.0);
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
