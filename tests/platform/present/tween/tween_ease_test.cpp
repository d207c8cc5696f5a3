/*
 * Checks the easing curves that turn a time from 0 to 1 into progress. A table pins known values,
 * a loop over the enum checks the end points and the clamping outside them, and further tests
 * cover overshoot and the lookup by name.
 */
#include "platform/present/tween/tween_ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Ease;
using platform::Evaluate;

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(TweenEase, CurvesMatchTheirKnownValues) {
  // The values come from the usual formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InExpo at
  // 0.5 is 2 to the power of -5, or 0.03125. InBack uses the default overshoot of 1.70158.
  // OutBounce at 1 / 2.75 is the first touch of the end value, and InBounce mirrors OutBounce: 1 -
  // 0.765625 = 0.234375.
  const Point points[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, (2.70158f * 0.125f) - 1.70158f * 0.25f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f)
        << platform::NameOf(p.ease) << " at " << p.t;
  }
}

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The loop runs from 0 through InOutBounce, so that has to stay the last curve in the enum; one
  // placed after it would not be checked here.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f) << platform::NameOf(ease);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f) << platform::NameOf(ease);
    // Outside 0..1 the curve holds its end values.
    EXPECT_NEAR(Evaluate(ease, -1.0f), 0.0f, 1e-5f) << platform::NameOf(ease);
    EXPECT_NEAR(Evaluate(ease, 2.0f), 1.0f, 1e-5f) << platform::NameOf(ease);
  }
}

TEST(TweenEase, BackAndElasticGoBeyondTheirEnds) {
  float maxOutBack = 0.0f;
  float minInBack = 0.0f;
  float maxOutElastic = 0.0f;
  // The samples run from 0.01 to 0.99 and leave out the ends, where the curves return to exactly 0
  // and 1.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
  }
  // The standard overshoot pulls about 10 % past the end.
  EXPECT_GT(maxOutBack, 1.09f);
  EXPECT_LT(maxOutBack, 1.11f);
  // InBack is OutBack mirrored, so it dips about as far below 0 as the other rises above 1.
  EXPECT_LT(minInBack, -0.09f);
  EXPECT_GT(maxOutElastic, 1.0f);
  // A larger overshoot pulls further.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.6f, 3.0f), Evaluate(Ease::OutBack, 0.6f));
}

TEST(TweenEase, NamesRoundTrip) {
  EXPECT_EQ(platform::EaseFromName("InOutQuad"), Ease::InOutQuad);
  EXPECT_EQ(platform::NameOf(Ease::OutQuad), "OutQuad");
  // An unknown name gives an empty optional rather than some default curve, so the caller has to
  // check for it.
  EXPECT_FALSE(platform::EaseFromName("Wobble").has_value());
}

}  // namespace
