/*
 * Turns a fraction of time into a fraction of the way, and curve names into enum values and back.
 * Evaluate clamps the time, then a switch picks the formula; Bounce and Elastic go on to helpers.
 * The name table and the Ease enum are tied by position alone, so a new curve must take the same
 * place in both.
 */
#include "platform/present/tween/tween_ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The first arc climbs from 0 to 1 at t = 1/d, as n is d squared; the other three dip to 0.75,
// 0.9375 and 0.984375 between touches of 1. At t = 0.5 the second arc applies: t becomes about
// -0.045 and the result about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The elastic curves with a free amplitude a (>= 1) and period p.
float InElastic(float t, float a, float p) {
  // The formula does not reach 0 exactly at the start, where its envelope is still 2^-10, so the
  // ends are returned directly.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Shifts the wave so that a times the sine is -1 at u = 0, which lands the curve on 1. asin
  // takes nothing above 1, so an amplitude below 1 gets the quarter-period shift of a = 1 and is
  // raised to 1 next.
  float s = a <= 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
  a = std::max(a, 1.0f);
  float u = t - 1.0f;
  return -(a * std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s = a <= 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
  a = std::max(a, 1.0f);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s = a <= 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
  a = std::max(a, 1.0f);
  // u runs from -1 to 1. At u = 0 the wave is -1/a, so both halves meet at 0.5.
  float u = 2.0f * t - 1.0f;
  float wave = std::sin((u - s) * (2.0f * kPi) / p);
  if (u < 0.0f) return -0.5f * a * std::exp2(10.0f * u) * wave;
  return 0.5f * a * std::exp2(-10.0f * u) * wave + 1.0f;
}

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t, std::optional<float> overshootOrAmplitude, float period) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = overshootOrAmplitude.value_or(kDefaultOvershoot);
  const float amplitude = overshootOrAmplitude.value_or(1.0f);
  // The Out curves are the In curves run backwards from the end: OutQuad at t = 0.25 has u = 0.75
  // and gives 1 - 0.5625 = 0.4375.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1.0f - std::pow(u, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f || t >= 1.0f) return t;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack:
      return 1.0f + (s + 1.0f) * std::pow(t - 1.0f, 3.0f) + s * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack: {
      // With the default overshoot s2 is about 2.595, and t = 0.25 gives about -0.1, the pull-back
      // below the start.
      const float s2 = s * 1.525f;
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((s2 + 1.0f) * 2.0f * t - s2)) / 2.0f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) * ((s2 + 1.0f) * (t * 2.0f - 2.0f) + s2) +
                         2.0f) /
                            2.0f;
    }
    case Ease::InElastic:
      return InElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic:
      return InOutElastic(t, amplitude, period > 0.0f ? period : 0.45f);
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enumerators, which then behaves as Linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view NameOf(Ease ease) {
  // A negative value turns into a huge index here, so the one bound check covers both sides.
  auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace platform
