#include "platform/vehicle/on_screen_controls_layout.h"

#include <algorithm>

namespace platform {
namespace {

// The design, in units of a screen 720 high: the wheel's radius, the arrow buttons and their
// gap, the pedals (gas, gap, brake) and the handbrake over the brake, and the margins to the
// screen's edges.
constexpr float kWheelRadius = 118.0f;
constexpr float kButton = 128.0f;
constexpr float kButtonGap = 26.0f;
constexpr float kGasWidth = 112.0f;
constexpr float kGasHeight = 200.0f;
constexpr float kPedalGap = 24.0f;
constexpr float kBrakeWidth = 136.0f;
constexpr float kBrakeHeight = 130.0f;
constexpr float kHandbrakeGap = 22.0f;
constexpr float kHandbrakeHeight = 70.0f;
constexpr float kSideMargin = 40.0f;
constexpr float kWheelBottom = 36.0f;
constexpr float kBottom = 40.0f;
// Room between the steering and the pedals on a screen held upright.
constexpr float kMiddleGap = 24.0f;
constexpr float kSteeringWidth = kButton + kButtonGap + kButton;
constexpr float kPedalsWidth = kGasWidth + kPedalGap + kBrakeWidth;
constexpr float kMinUnit = 0.35f;
constexpr float kDesignHeight = 720.0f;

Rect Mirrored(const Rect& r, float width) {
  return Rect{width - r.x - r.width, r.y, r.width, r.height};
}

Rect Union(const Rect& a, const Rect& b) {
  const Vec2 lo = glm::min(a.min(), b.min());
  const Vec2 hi = glm::max(a.max(), b.max());
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

OnScreenControlsLayout OnScreenControlsLayout::For(Vec2 screen, float scale, bool leftHanded) {
  OnScreenControlsLayout l;
  const float size = std::clamp(scale, 0.5f, 2.0f);
  if (screen.x < screen.y) {
    // Upright the width is what the two thumbs share: the margins follow it, and the steering
    // and the pedals fill it side by side. A bigger choice has no room to grow; a smaller one
    // shrinks no further than a thumb's press.
    l.margin = std::max(kMinUnit, screen.x / kDesignHeight);
    const float room = screen.x - l.margin * (2.0f * kSideMargin + kMiddleGap);
    const float fit = std::max(0.0f, room / (kSteeringWidth + kPedalsWidth));
    l.unit = std::min(fit, std::max(fit * std::min(size, 1.0f), kMinTarget / kGasWidth));
  } else {
    // The margins to the screen's edges stay; the controls and the gaps between them grow.
    l.margin = std::max(kMinUnit, screen.y / kDesignHeight);
    l.unit = l.margin * size;
  }
  const float m = l.margin;
  const float u = l.unit;
  l.wheelRadius = kWheelRadius * u;
  l.wheelCentre =
      Vec2{kSideMargin * m + l.wheelRadius, screen.y - kWheelBottom * m - l.wheelRadius};
  const float button = kButton * u;
  l.left = Rect{kSideMargin * m, screen.y - kBottom * m - button, button, button};
  l.right = Rect{l.left.x + button + kButtonGap * u, l.left.y, button, button};
  l.gas = Rect{screen.x - kSideMargin * m - kGasWidth * u, screen.y - kBottom * m - kGasHeight * u,
               kGasWidth * u, kGasHeight * u};
  l.brake = Rect{l.gas.x - (kPedalGap + kBrakeWidth) * u, screen.y - kBottom * m - kBrakeHeight * u,
                 kBrakeWidth * u, kBrakeHeight * u};
  // Upright, the handbrake's strip would come out thinner than a thumb.
  const float handbrake =
      screen.x < screen.y ? std::max(kHandbrakeHeight * u, kMinTarget) : kHandbrakeHeight * u;
  l.handbrake =
      Rect{l.brake.x, l.brake.y - kHandbrakeGap * u - handbrake, l.brake.width, handbrake};
  if (leftHanded) {
    // Pedals to the left hand, steering to the right; the left arrow stays the left one.
    l.wheelCentre.x = screen.x - l.wheelCentre.x;
    const Rect left = Mirrored(l.right, screen.x);
    l.right = Mirrored(l.left, screen.x);
    l.left = left;
    l.gas = Mirrored(l.gas, screen.x);
    l.brake = Mirrored(l.brake, screen.x);
    l.handbrake = Mirrored(l.handbrake, screen.x);
  }
  return l;
}

Rect OnScreenControlsLayout::SteeringBox() const {
  const Rect wheel{wheelCentre.x - wheelRadius, wheelCentre.y - wheelRadius, 2.0f * wheelRadius,
                   2.0f * wheelRadius};
  return Union(wheel, Union(left, right));
}

Rect OnScreenControlsLayout::PedalsBox() const { return Union(gas, Union(brake, handbrake)); }

}  // namespace platform
