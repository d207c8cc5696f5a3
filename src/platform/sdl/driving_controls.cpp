/*
 * Turns pointer presses into the state of the shared OnScreenControls model and paints that state
 * back on screen. PointerDown hit-tests through PartAt and stores a Hold under the pointer's id,
 * and Apply then derives the pressed flags from the holds that remain. The wheel is different:
 * PointerMove adds angle changes to wheelAngle, and Update lets it run back once no hold is on the
 * wheel. Draw takes what it shows from the model and the settings, not from the holds. Hit-testing
 * and drawing each work out the layout from the screen size passed in, so both need the same size
 * to agree.
 */
#include "platform/sdl/driving_controls.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/core/input.h"
#include "platform/sdl/ui_painter.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"

namespace platform::sdl {
namespace {

using Choice = VehicleSettings::MobileController;

// Degrees from -180 to 180, with 0 to the right of the centre; a point straight below it gives 90.
float AngleAbout(Vec2 centre, Vec2 point) {
  // Screen y points down, so this angle grows clockwise.
  return glm::degrees(std::atan2(point.y - centre.y, point.x - centre.x));
}

// Brings the difference of two angles to the short way round, because atan2 jumps at the left of
// the circle. A finger going from 179 to -179 degrees gives -358, which becomes a turn of 2.
float Wrap180(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

const Color kFill{0.05f, 0.07f, 0.1f, 0.38f};
const Color kFillPressed{1.0f, 1.0f, 1.0f, 0.32f};
const Color kEdge{1.0f, 1.0f, 1.0f, 0.6f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};
const Color kRim{0.12f, 0.13f, 0.15f, 0.85f};
const Color kHub{0.18f, 0.19f, 0.22f, 0.95f};
const Color kMark{1.0f, 0.78f, 0.1f, 0.95f};

/// The controls' colours at the player's opacity.
struct Palette {
  Color fill, fillPressed, edge, label, rim, hub, mark;

  static Palette At(float opacity) {
    float o = std::clamp(opacity, 0.0f, 1.0f);
    // Opacity multiplies each colour's own alpha, so the parts keep their relative strength: the
    // 0.38 fill at half opacity becomes 0.19.
    auto fade = [o](const Color& c) { return c.WithAlpha(c.a * o); };
    return Palette{fade(kFill), fade(kFillPressed), fade(kEdge), fade(kLabel),
                   fade(kRim),  fade(kHub),         fade(kMark)};
  }
};

void Arrow(UiPainter& painter, const Rect& r, bool pointsRight, const Color& c) {
  Vec2 m = r.center();
  float s = std::min(r.width, r.height) * 0.22f;
  // The sign mirrors the horizontal offsets about the centre, so one set of numbers serves both
  // arrows.
  float dir = pointsRight ? 1.0f : -1.0f;
  std::vector<UiVertex> tri = {
      UiPainter::Vertex({m.x + dir * s * 1.1f, m.y}, {0, 0}, c, UiPainter::kModePicture),
      UiPainter::Vertex({m.x - dir * s * 0.7f, m.y - s * 1.2f}, {0, 0}, c, UiPainter::kModePicture),
      UiPainter::Vertex({m.x - dir * s * 0.7f, m.y + s * 1.2f}, {0, 0}, c,
                        UiPainter::kModePicture)};
  painter.Triangles(tri, 0);
}

void Pedal(UiPainter& painter, const Rect& r, bool pressed, const char* label, float unit,
           const Palette& p) {
  painter.Shape(r, pressed ? p.fillPressed : p.fill, 16.0f * unit);
  painter.Shape(r, p.edge, 16.0f * unit, 2.5f * unit);
  // Ribs across the pedal's face.
  float inset = r.width * 0.22f;
  for (int i = 0; i < 3; ++i) {
    // The ribs start at 30, 44 and 58 percent of the height, which keeps them above the label's
    // band at 70 percent.
    float y = r.y + r.height * (0.3f + 0.14f * static_cast<float>(i));
    // The edge alpha already carries the player's opacity; dividing by the constant's alpha leaves
    // 0.35 times that opacity. At half opacity this is 0.3 * 0.35 / 0.6 = 0.175.
    painter.Shape(Rect{r.x + inset, y, r.width - 2.0f * inset, 5.0f * unit},
                  p.edge.WithAlpha(p.edge.a * 0.35f / kEdge.a), 2.5f * unit);
  }
  TextPlacement centred{0.5f, 0.5f, false};
  painter.Text(label, Rect{r.x, r.y + r.height * 0.7f, r.width, r.height * 0.25f}, 20.0f * unit,
               true, p.label, centred);
}

}  // namespace

DrivingControls::Layout DrivingControls::LayoutFor(Vec2 screen) {
  return OnScreenControlsLayout::For(screen, VehicleSettings::controlsScale,
                                     VehicleSettings::leftHanded);
}

OnScreenControls* DrivingControls::Model() {
  OnScreenControls* model = VehicleRegistry::drivingButtons.get();
  // A model that exists but is disabled counts as none, which stops hit-testing, flag updates and
  // drawing together.
  return model && model->isActiveAndEnabled() ? model : nullptr;
}

// Pedals and handbrake are tested before the steering, so they win wherever the areas overlap.
// Tilt steering offers nothing to touch beyond those three.
DrivingControls::Part DrivingControls::PartAt(Vec2 point, Vec2 screen) {
  if (!Model()) return Part::None;
  Layout l = LayoutFor(screen);
  if (l.gas.Contains(point)) return Part::Gas;
  if (l.brake.Contains(point)) return Part::Brake;
  if (l.handbrake.Contains(point)) return Part::Handbrake;
  switch (VehicleSettings::mobileController) {
    case Choice::SteeringWheel:
      if (glm::distance(point, l.wheelCentre) <= l.wheelRadius) return Part::Wheel;
      break;
    case Choice::TouchButtons:
      if (l.left.Contains(point)) return Part::Left;
      if (l.right.Contains(point)) return Part::Right;
      break;
    case Choice::Tilt:
      break;
  }
  return Part::None;
}

bool DrivingControls::PointerDown(std::int64_t pointer, Vec2 point, Vec2 screen) {
  Part part = PartAt(point, screen);
  if (part == Part::None) return false;
  Hold hold;
  hold.part = part;
  // Starting from the angle of the touch means the wheel turns by later movement and doesn't jump
  // to the finger. The angle is stored for every part, but only a wheel hold reads it.
  hold.lastAngle = AngleAbout(LayoutFor(screen).wheelCentre, point);
  captured_[pointer] = hold;
  Apply();
  return true;
}

// Holds on other parts ignore movement: a finger that slides off a pedal keeps it pressed until
// PointerUp.
void DrivingControls::PointerMove(std::int64_t pointer, Vec2 point, Vec2 screen) {
  auto it = captured_.find(pointer);
  if (it == captured_.end() || it->second.part != Part::Wheel) return;
  OnScreenControls* model = Model();
  Layout l = LayoutFor(screen);
  float angle = AngleAbout(l.wheelCentre, point);
  // Near the hub the angle jumps about; only a grip on the rim turns the wheel.
  if (glm::distance(point, l.wheelCentre) < l.wheelRadius * 0.15f) return;
  // A move too close to the hub left lastAngle alone, so this difference counts from the last grip
  // farther out.
  float delta = Wrap180(angle - it->second.lastAngle);
  // Stored even without a model, so the movement made meanwhile isn't applied in one jump later.
  it->second.lastAngle = angle;
  if (!model) return;
  // A limit of at least 1 keeps the clamp's lower bound below its upper one when maxWheelAngle is
  // zero or negative.
  float limit = std::max(1.0f, model->maxWheelAngle);
  model->wheelAngle = std::clamp(model->wheelAngle + delta, -limit, limit);
}

void DrivingControls::PointerUp(std::int64_t pointer) {
  // A pointer that took no control erases nothing and leaves the model untouched.
  if (captured_.erase(pointer) > 0) Apply();
}

void DrivingControls::ReleaseAll() {
  // The holds go first so that Apply finds none and clears each flag. The wheel angle stays and
  // runs back through Update.
  captured_.clear();
  Apply();
}

// Recomputes the flags from all holds instead of switching one on or off, so with two fingers on
// the gas, lifting one leaves it pressed.
void DrivingControls::Apply() {
  OnScreenControls* model = Model();
  if (!model) return;
  auto held = [&](Part p) {
    return std::any_of(captured_.begin(), captured_.end(),
                       [p](const auto& entry) { return entry.second.part == p; });
  };
  model->gasPressed = held(Part::Gas);
  model->brakePressed = held(Part::Brake);
  model->handbrakePressed = held(Part::Handbrake);
  model->leftPressed = held(Part::Left);
  model->rightPressed = held(Part::Right);
}

void DrivingControls::Update(float seconds) {
  OnScreenControls* model = Model();
  if (!model) {
    // Without a live model the holds are dropped, so a control that returns needs a new press.
    captured_.clear();
    return;
  }
  bool holdingWheel = std::any_of(captured_.begin(), captured_.end(),
                                  [](const auto& e) { return e.second.part == Part::Wheel; });
  if (!holdingWheel) {
    float step = kWheelReturnSpeed * std::max(0.0f, seconds);
    float a = model->wheelAngle;
    // Stops exactly at zero instead of swinging past it. At 60 frames a second the step is 9
    // degrees, so 20 goes to 11, 2 and then 0.
    model->wheelAngle = std::fabs(a) <= step ? 0.0f : a - std::copysign(step, a);
  }
}

void DrivingControls::Draw(UiPainter& painter, Vec2 screen) const {
  OnScreenControls* model = Model();
  if (!model) return;
  Layout l = LayoutFor(screen);
  const float u = l.unit;
  const Palette p = Palette::At(VehicleSettings::controlsOpacity);
  Pedal(painter, l.gas, model->gasPressed, "GAS", u, p);
  Pedal(painter, l.brake, model->brakePressed, "BRAKE", u, p);
  painter.Shape(l.handbrake, model->handbrakePressed ? p.fillPressed : p.fill, 14.0f * u);
  painter.Shape(l.handbrake, p.edge, 14.0f * u, 2.5f * u);
  painter.Text("P", l.handbrake, 34.0f * u, true, p.label, TextPlacement{0.5f, 0.5f, false});

  switch (VehicleSettings::mobileController) {
    case Choice::SteeringWheel: {
      float r = l.wheelRadius;
      Vec2 c = l.wheelCentre;
      Rect box{c.x - r, c.y - r, 2.0f * r, 2.0f * r};
      // A corner radius of half the box's side makes the square a circle.
      painter.Shape(box, p.fill, r);
      painter.Shape(box, p.rim, r, 22.0f * u);
      painter.Shape(box, p.edge, r, 3.0f * u);
      float turn = model->wheelAngle;
      // Three spokes: left, right and down, turning with the wheel.
      for (float spoke : {0.0f, 180.0f, 90.0f}) {
        float a = glm::radians(spoke + turn);
        // The spoke's middle lies at half the radius and its length is 0.82 of it, so it spans
        // 0.09 to 0.91 of the radius.
        Vec2 mid = c + Vec2{std::cos(a), std::sin(a)} * (r * 0.5f);
        painter.RotatedShape(mid, Vec2{r * 0.82f, 16.0f * u}, spoke + turn, p.rim, 8.0f * u);
      }
      float hub = r * 0.3f;
      painter.Shape(Rect{c.x - hub, c.y - hub, 2.0f * hub, 2.0f * hub}, p.hub, hub);
      // With y pointing down, -90 degrees is straight up, where the mark sits while the wheel is
      // centred.
      float top = glm::radians(turn - 90.0f);
      Vec2 mark = c + Vec2{std::cos(top), std::sin(top)} * (r - 11.0f * u);
      painter.Shape(Rect{mark.x - 7.0f * u, mark.y - 7.0f * u, 14.0f * u, 14.0f * u}, p.mark,
                    7.0f * u);
      break;
    }
    case Choice::TouchButtons:
      for (const auto& [rect, pressed, right] : {std::tuple{l.left, model->leftPressed, false},
                                                 std::tuple{l.right, model->rightPressed, true}}) {
        painter.Shape(rect, pressed ? p.fillPressed : p.fill, rect.width * 0.5f);
        painter.Shape(rect, p.edge, rect.width * 0.5f, 2.5f * u);
        Arrow(painter, rect, right, p.label);
      }
      break;
    case Choice::Tilt: {
      // A level that leans as the device does.
      float r = l.wheelRadius * 0.7f;
      Vec2 c = l.wheelCentre;
      Rect box{c.x - r, c.y - r, 2.0f * r, 2.0f * r};
      painter.Shape(box, p.fill, r);
      painter.Shape(box, p.edge, r, 2.5f * u);
      // The gauge leans as the bus will steer: from the calibrated level, past the dead zone.
      float steer = VehicleSettings::TiltSteer(Input::acceleration.x, model->fullTilt);
      // A steer value of 1 leans the bar 35 degrees.
      painter.RotatedShape(c, Vec2{r * 1.7f, 6.0f * u}, steer * 35.0f, p.label, 3.0f * u);
      painter.Text("TILT", Rect{box.x, box.y + box.height * 0.62f, box.width, box.height * 0.3f},
                   18.0f * u, true, p.label.WithAlpha(p.label.a * 0.7f / kLabel.a),
                   TextPlacement{0.5f, 0.5f, false});
      break;
    }
  }
}

}  // namespace platform::sdl
