#pragma once
// The base of every control the player presses: buttons, sliders, scroll
// bars, toggles and input fields. The UI event system hands it pointer events.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Graphic;
class RectTransform;
struct Rect;

/// Which way a slider or scroll bar grows.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Where `point` lies along `rect` in `direction`: 0 at the start edge, 1 at
/// the end edge (not clamped).
float FractionAlong(const Rect& rect, Vec2 point, SlideDirection direction);
/// The rectangle's length along `direction`, pixels.
float LengthAlong(const Rect& rect, SlideDirection direction);

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  /// The graphic that shows the control's state (tinted by renderers when not interactable).
  Ref<Graphic> targetGraphic;

  /// Interactable, active and enabled, and no canvas group above refuses interaction.
  bool IsInteractable() const;
  /// True between a press on the control and its release.
  bool isPressed() const { return pressed_; }

  // Pointer events, in screen pixels (origin top left) on a screen of `screen` pixels.
  virtual void OnPointerDown(Vec2 point, Vec2 screen);
  virtual void OnDrag(Vec2 /*point*/, Vec2 /*screen*/) {}
  virtual void OnPointerUp(Vec2 point, Vec2 screen);
  /// A press and release on the same control.
  virtual void OnPointerClick() {}
  /// Keyboard focus moved elsewhere.
  virtual void OnDeselect() {}

  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace platform
