#pragma once
// Where the on-screen driving controls stand on a screen: the steering (a wheel, two arrow
// buttons or the tilt gauge) in one bottom corner and the pedals (gas, brake and the handbrake
// over the brake) in the other. On a screen held sideways they are sized to its height; on one
// held upright they share its width, side by side, and keep a thumb's size.
#include "platform/core/math.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace platform {

struct OnScreenControlsLayout {
  Vec2 wheelCentre{0.0f};
  float wheelRadius = 0.0f;
  Rect left;
  Rect right;
  Rect gas;
  Rect brake;
  Rect handbrake;
  /// Pixels per unit of the controls' design: of the margins to the screen's edges, and of the
  /// controls themselves (line widths and labels too).
  float margin = 1.0f;
  float unit = 1.0f;

  /// The smallest side of a control on a screen held upright, in pixels: a thumb's press.
  static constexpr float kMinTarget = 44.0f;

  /// The controls on a screen of `screen` pixels at the player's `scale` (0.5 to 2), with the
  /// pedals on the left for a `leftHanded` player.
  static OnScreenControlsLayout For(Vec2 screen, float scale, bool leftHanded);

  /// The steering's widest choice (the arrows) with the wheel, and the pedals.
  [[nodiscard]] Rect SteeringBox() const;
  [[nodiscard]] Rect PedalsBox() const;
};

}  // namespace platform
