#pragma once
// The on-screen driving controls of a touch screen, drawn over the game and
// pressed by fingers or the mouse: a steering wheel, left and right buttons or
// a tilt gauge (as VehicleSettings chooses), gas and brake pedals and the
// handbrake. They drive the scene's OnScreenControls model; the vehicle reads
// that model like any other input.
#include <cstdint>
#include <map>

#include "platform/core/math.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "platform/vehicle/on_screen_controls_layout.h"

namespace platform {
class OnScreenControls;
}

namespace platform::sdl {

class UiPainter;

class DrivingControls {
 public:
  enum class Part { None, Wheel, Left, Right, Gas, Brake, Handbrake };

  /// Where each control sits on a screen of `screen` pixels, at the player's size and side
  /// (VehicleSettings).
  using Layout = OnScreenControlsLayout;
  static Layout LayoutFor(Vec2 screen);

  /// Degrees a second the wheel turns back to the centre once let go.
  static constexpr float kWheelReturnSpeed = 540.0f;

  /// The live on-screen controls model, or null when the scene shows none.
  static OnScreenControls* Model();
  /// The control under `point` for the current steering choice (None when there is none).
  static Part PartAt(Vec2 point, Vec2 screen);

  /// A finger or the mouse goes down; true when a control took it.
  bool PointerDown(std::int64_t pointer, Vec2 point, Vec2 screen);
  void PointerMove(std::int64_t pointer, Vec2 point, Vec2 screen);
  void PointerUp(std::int64_t pointer);
  bool Captures(std::int64_t pointer) const { return captured_.count(pointer) > 0; }
  /// Lets go of everything (the window lost focus).
  void ReleaseAll();

  /// Once a frame: the wheel springs back while nobody holds it.
  void Update(float seconds);
  void Draw(UiPainter& painter, Vec2 screen) const;

 private:
  void Apply();

  struct Hold {
    Part part = Part::None;
    float lastAngle = 0.0f;  // wheel: the pointer's angle about the centre
  };
  std::map<std::int64_t, Hold> captured_;
};

}  // namespace platform::sdl
