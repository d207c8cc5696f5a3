#include "scenes/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/present/ui/ui_rect_transform.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/data_files.h"
#include "scenes/data_object.h"

namespace game::scenes {
namespace {

// Room for a canvas of 1280 x 720 and controls placed a little beyond its edges.
constexpr double kReach = 4000.0;

// The on-screen controls as the window draws them at their design size, in units of a screen
// 720 high: the steering's widest choice (the two arrow buttons and their gap) and the pedals
// (brake, gap, gas), how high the wheel and the handbrake over the brake reach, and their
// margins to the screen's edges, which don't grow.
constexpr float kSteeringWidth = 128.0f + 26.0f + 128.0f;
constexpr float kPedalsWidth = 136.0f + 24.0f + 112.0f;
constexpr float kSteeringHeight = 236.0f;
constexpr float kPedalsHeight = 130.0f + 22.0f + 70.0f;
constexpr float kSideMargin = 40.0f;
constexpr float kSteeringBottom = 36.0f;
constexpr float kPedalsBottom = 40.0f;
// The HUD's frame: a canvas of 1280 x 720 with its origin in the middle.
constexpr platform::Vec2 kHalfCanvas{640.0f, 360.0f};
// The HUD's bottom row: controls centred this low share the bottom corners' height.
constexpr float kBottomRow = -200.0f;
// Room left between a control that moved and what it moved over.
constexpr float kGap = 4.0f;

float Grown() { return std::clamp(platform::VehicleSettings::controlsScale, 0.5f, 2.0f) - 1.0f; }

/// True when the steering (not the pedals) sits in the left corner (`left`) or the right one.
bool SteeringIn(bool left) { return left != platform::VehicleSettings::leftHanded; }

/// A placed control in the HUD's frame, with its x told from the side's own edge inwards.
struct Placed {
  platform::RectTransform* rect;
  float inner;  // distance of the side nearer the middle from the screen's edge
  float outer;  // distance of the side nearer the edge
  float bottom;
  float top;
  float bottomAsBuilt;
  float topAsBuilt;
  bool shown;  // shown as built; what shows only now and then (a hint, a sign) pushes nothing
};

bool SideBySide(const Placed& a, const Placed& b) {
  return a.inner >= b.outer || b.inner >= a.outer;
}

/// Controls built on the same place take turns there (the signs of the road, a pair of
/// switches): they move together, never one over the other.
bool SharePlace(const Placed& a, const Placed& b) {
  return !SideBySide(a, b) && a.bottomAsBuilt < b.topAsBuilt && b.bottomAsBuilt < a.topAsBuilt;
}

bool Centred(const platform::RectTransform& rect) {
  const platform::Vec2 middle{0.5f};
  return rect.anchorMin == middle && rect.anchorMax == middle;
}

/// Pushes the controls of one side (`left`) standing above its corner up over the grown
/// steering or pedals, and each control a shown one then stands in, in turn, up over it.
void RaiseOverCorner(std::vector<Placed> side, bool left) {
  const float s = 1.0f + Grown();
  const bool steering = SteeringIn(left);
  const float width = kSideMargin + s * (steering ? kSteeringWidth : kPedalsWidth);
  const float top = -kHalfCanvas.y + (steering ? kSteeringBottom + s * kSteeringHeight
                                               : kPedalsBottom + s * kPedalsHeight);
  std::sort(side.begin(), side.end(),
            [](const Placed& a, const Placed& b) { return a.bottom < b.bottom; });
  std::vector<Placed> moved;
  for (Placed& p : side) {
    float bottom = p.bottom;
    if (p.inner < width && bottom < top + kGap) bottom = top + kGap;
    for (const Placed& m : moved) {
      if (SideBySide(p, m) || SharePlace(p, m)) continue;
      if (bottom < m.top + kGap && p.top + (bottom - p.bottom) > m.bottom) bottom = m.top + kGap;
    }
    if (bottom == p.bottom) continue;
    p.rect->anchoredPosition.y += bottom - p.bottom;
    p.top += bottom - p.bottom;
    p.bottom = bottom;
    if (p.shown) moved.push_back(p);
  }
}
}  // namespace

platform::Vec2 ClearOfDrivingControls(platform::Vec2 at) {
  const float grown = Grown();
  if (grown <= 0.0f || at.y > kBottomRow || at.x == 0.0f) return at;
  const bool left = at.x < 0.0f;
  // Left-handed, the pedals take the left corner and the steering the right.
  const float growth = grown * (SteeringIn(left) ? kSteeringWidth : kPedalsWidth);
  return {at.x + (left ? growth : -growth), at.y};
}

platform::Vec2 BesideThePedals(platform::Vec2 at) {
  return platform::VehicleSettings::leftHanded ? platform::Vec2{-at.x, at.y} : at;
}

void KeepClearOfDrivingControls(std::initializer_list<platform::GameObject*> parents) {
  if (Grown() <= 0.0f) return;
  std::vector<Placed> sides[2];
  for (platform::GameObject* parent : parents) {
    if (!parent) continue;
    for (platform::Transform* child : parent->transform().children()) {
      auto* rect = child->gameObject().GetComponent<platform::RectTransform>();
      if (!rect || !Centred(*rect) || rect->anchoredPosition.x == 0.0f) continue;
      rect->anchoredPosition = ClearOfDrivingControls(rect->anchoredPosition);
      const platform::Vec2 at = rect->anchoredPosition;
      if (at.y <= kBottomRow) continue;
      const platform::Vec2 half = rect->sizeDelta * 0.5f;
      const bool left = at.x < 0.0f;
      const float fromEdge = kHalfCanvas.x - std::abs(at.x);
      sides[left ? 0 : 1].push_back(Placed{rect, fromEdge - half.x, fromEdge + half.x,
                                           at.y - half.y, at.y + half.y, at.y - half.y,
                                           at.y + half.y, child->gameObject().activeSelf()});
    }
  }
  RaiseOverCorner(sides[0], true);
  RaiseOverCorner(sides[1], false);
}

// The HUD controls the career scene's builder places.
const std::vector<std::string>& HudPlaces() {
  static const std::vector<std::string> names{
      "Dashboard",     "GoCue",           "NextTurn",        "Clock",         "Pause",
      "LeftIndicator", "DoubleIndicator", "RightIndicator",  "FrontLights",   "Horn",
      "Wipers",        "Camera",          "SadEmoji",        "Minimap",       "FeedbackPanel",
      "ChatWindow",    "NewMessage",      "RearViewDisplay", "RearViewButton"};
  return names;
}

UiLayout UiLayout::FromJson(const nlohmann::json& data, const std::string& fileName,
                            const std::vector<std::string>& names) {
  const DataObject root(data, fileName, "layout");
  UiLayout layout;
  for (const std::string& name : names) {
    const DataObject place = root.Object(name);
    layout.places_[name] =
        UiPlace{place.Pair("at", -kReach, kReach), place.Pair("size", 0.0, kReach)};
  }
  for (const auto& [name, value] : data.items()) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      BrokenData(fileName, name, "is no control of this canvas");
    }
  }
  return layout;
}

const UiPlace& UiLayout::Of(const std::string& name) const { return places_.at(name); }

const UiLayout& HudLayout() {
  static const UiLayout layout =
      UiLayout::FromJson(LoadDataFile("hud.json"), "hud.json", HudPlaces());
  return layout;
}

}  // namespace game::scenes
