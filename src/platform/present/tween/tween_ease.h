#pragma once
// The standard easing curves. Each maps the fraction of a tween's time, 0..1,
// to the fraction of its way, with 0 -> 0 and 1 -> 1; Back and Elastic go
// beyond 0..1 on the way.
#include <optional>
#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The pull-back of the Back curves (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// `t` clamped to 0..1 through the curve. `overshootOrAmplitude` is the Back
/// curves' overshoot (default kDefaultOvershoot) or the Elastic curves'
/// amplitude (default 1); `period` is the Elastic curves' period (0 = 0.3, or
/// 0.45 for InOutElastic).
float Evaluate(Ease ease, float t, std::optional<float> overshootOrAmplitude = std::nullopt,
               float period = 0.0f);

/// "OutQuad" -> Ease::OutQuad; empty when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view NameOf(Ease ease);

}  // namespace platform
