#include "scenes/driving_hud_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/vehicle/vehicle_settings.h"

namespace game::scenes {
namespace {

using platform::Vec2;

// The on-screen controls as the window draws them, in units of a screen 720 high (at least
// 0.35 px each): the steering's widest choice (the two arrow buttons and their gap), the
// wheel's and the arrows' height, the pedals (brake, gap, gas) and how high the handbrake over
// the brake reaches, and their margins to the screen's edges, which don't grow with the size.
constexpr float kSteeringWidth = 128.0f + 26.0f + 128.0f;
constexpr float kWheelHeight = 236.0f;
constexpr float kArrowsHeight = 128.0f;
constexpr float kPedalsWidth = 136.0f + 24.0f + 112.0f;
constexpr float kPedalsHeight = 130.0f + 22.0f + 70.0f;
constexpr float kBrakeMiddle = 112.0f + 24.0f + 136.0f * 0.5f;  // from the gas's outer side
constexpr float kSideMargin = 40.0f;
constexpr float kWheelBottom = 36.0f;
constexpr float kArrowsBottom = 40.0f;
constexpr float kPedalsBottom = 40.0f;
constexpr float kMinUnit = 0.35f;
constexpr float kDesignScreenHeight = 720.0f;
// The HUD's design: a canvas of 1280 x 720 with its origin in the middle.
constexpr Vec2 kDesignHalf{640.0f, 360.0f};
// Controls at least this far out from the middle belong to their side's edge; nearer ones to
// the middle of the screen.
constexpr float kEdgeBand = 320.0f;
// The HUD's bottom row: controls centred this low share the bottom corners' height.
constexpr float kBottomRow = -200.0f;
// Room left between a control that moved and what it moved over.
constexpr float kGap = 4.0f;
// Controls of one row this close side by side move as one.
constexpr float kRowGap = 24.0f;

/// The screen as the layout sees it: the canvas's half size, and canvas units per unit of the
/// on-screen controls' design, for their margins and for the controls themselves.
struct Frame {
  Vec2 half{0.0f};
  float margin = 1.0f;
  float size = 1.0f;
  bool leftHanded = false;
};

/// A bottom corner taken by the steering or the pedals: how far in from the side's edge it
/// reaches, and the height of its top on the canvas.
struct Corner {
  float width;
  float top;
};

bool SteeringIn(const Frame& f, bool left) { return left != f.leftHanded; }

Corner CornerOf(const Frame& f, bool left) {
  if (SteeringIn(f, left)) {
    const float high = std::max(f.margin * kWheelBottom + f.size * kWheelHeight,
                                f.margin * kArrowsBottom + f.size * kArrowsHeight);
    return {f.margin * kSideMargin + f.size * kSteeringWidth, -f.half.y + high};
  }
  return {f.margin * kSideMargin + f.size * kPedalsWidth,
          -f.half.y + f.margin * kPedalsBottom + f.size * kPedalsHeight};
}

/// How far in the corner reaches in the design, where the HUD's controls were placed beside it.
float DesignWidth(const Frame& f, bool left) {
  return kSideMargin + (SteeringIn(f, left) ? kSteeringWidth : kPedalsWidth);
}

/// A place of the design on this canvas: controls near a side keep their distance to its edge,
/// controls above or below the middle theirs to the top or the bottom.
Vec2 Anchored(Vec2 at, Vec2 half) {
  Vec2 place = at;
  if (std::abs(at.x) >= kEdgeBand) {
    place.x = std::copysign(half.x - (kDesignHalf.x - std::abs(at.x)), at.x);
  }
  if (at.y != 0.0f) place.y = std::copysign(half.y - (kDesignHalf.y - std::abs(at.y)), at.y);
  return place;
}

bool Overlap(Vec2 a, Vec2 sizeA, Vec2 b, Vec2 sizeB) {
  const Vec2 d = glm::abs(a - b);
  const Vec2 reach = (sizeA + sizeB) * 0.5f;
  return d.x < reach.x && d.y < reach.y;
}

/// Controls of one side that move up together: a row built side by side, or switches built on
/// one place that take turns there. Distances are told from the side's own edge.
struct Block {
  std::vector<std::size_t> members;
  float nearEdge;  // of its side nearer the screen's edge
  float farEdge;   // of its side nearer the middle
  float bottom;
  float top;
  float builtY;
  bool shown;
};

bool SideBySide(const Block& a, const Block& b) {
  return a.nearEdge >= b.farEdge || b.nearEdge >= a.farEdge;
}

/// Raises the blocks standing in the corner up over it, and each block a moved, shown one then
/// stands in, in turn, up over that one. Returns each block's rise.
std::vector<float> RaiseOverCorner(std::vector<Block>& blocks, const Corner& corner) {
  std::vector<std::size_t> order(blocks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return blocks[a].bottom < blocks[b].bottom; });
  std::vector<float> rise(blocks.size(), 0.0f);
  std::vector<std::size_t> moved;
  for (std::size_t i : order) {
    Block& p = blocks[i];
    float bottom = p.bottom;
    if (p.nearEdge < corner.width && bottom < corner.top + kGap) bottom = corner.top + kGap;
    for (std::size_t j : moved) {
      const Block& m = blocks[j];
      if (SideBySide(p, m)) continue;
      if (bottom < m.top + kGap && p.top + (bottom - p.bottom) > m.bottom) bottom = m.top + kGap;
    }
    if (bottom == p.bottom) continue;
    rise[i] = bottom - p.bottom;
    p.top += rise[i];
    p.bottom = bottom;
    if (p.shown) moved.push_back(i);
  }
  return rise;
}

}  // namespace

void DrivingHudLayout::Add(platform::GameObject& object) {
  const Vec2 middle{0.5f};
  auto* rect = object.GetComponent<platform::RectTransform>();
  if (!rect || rect->anchorMin != middle || rect->anchorMax != middle) return;
  if (rect->anchoredPosition == Vec2{0.0f}) return;
  items_.push_back(Item{rect, rect->anchoredPosition, rect->sizeDelta, object.activeSelf()});
}

void DrivingHudLayout::Adopt(std::initializer_list<platform::GameObject*> parents) {
  for (platform::GameObject* parent : parents) {
    if (!parent) continue;
    for (platform::Transform* child : parent->transform().children()) Add(child->gameObject());
  }
  Relayout();
}

void DrivingHudLayout::Take(platform::GameObject* control) {
  if (!control) return;
  Add(*control);
  Relayout();
}

void DrivingHudLayout::KeepWith(platform::GameObject* pointer, platform::GameObject* target) {
  auto* rect = pointer ? pointer->GetComponent<platform::RectTransform>() : nullptr;
  auto* to = target ? target->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect || !to) return;
  // Both as built, before any layout moved them.
  Vec2 at = rect->anchoredPosition;
  Vec2 targetAt = to->anchoredPosition;
  for (const Item& item : items_) {
    if (item.rect.get() == rect) at = item.at;
    if (item.rect.get() == to) targetAt = item.at;
  }
  std::erase_if(items_, [rect](const Item& item) { return item.rect.get() == rect; });
  followers_.push_back(Follower{rect, at, to, targetAt});
  Relayout();
}

void DrivingHudLayout::OverTheBrake(platform::GameObject* pointer) {
  auto* rect = pointer ? pointer->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  std::erase_if(items_, [rect](const Item& item) { return item.rect.get() == rect; });
  brakePointers_.push_back(rect);
  Relayout();
}

void DrivingHudLayout::Update() {
  platform::Canvas* canvas = platform::Canvas::RootCanvasOf(gameObject());
  if (!canvas) return;
  const Vec2 screen = platform::Screen::size();
  if (canvas->CanvasSizeFor(screen) != laidOutFor_ || canvas->ScaleFactorFor(screen) != scaleFor_ ||
      platform::VehicleSettings::controlsScale != controlsFor_ ||
      platform::VehicleSettings::leftHanded != leftHandedFor_) {
    Relayout();
  }
}

void DrivingHudLayout::Relayout() {
  platform::Canvas* canvas = platform::Canvas::RootCanvasOf(gameObject());
  if (!canvas) return;
  const Vec2 screen = platform::Screen::size();
  laidOutFor_ = canvas->CanvasSizeFor(screen);
  scaleFor_ = canvas->ScaleFactorFor(screen);
  controlsFor_ = platform::VehicleSettings::controlsScale;
  leftHandedFor_ = platform::VehicleSettings::leftHanded;

  Frame f;
  f.half = laidOutFor_ * 0.5f;
  f.margin = std::max(kMinUnit, screen.y / kDesignScreenHeight) / scaleFor_;
  f.size = f.margin * std::clamp(controlsFor_, 0.5f, 2.0f);
  f.leftHanded = leftHandedFor_;

  std::vector<Vec2> places(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) places[i] = Anchored(items_[i].at, f.half);

  // Bigger steering and pedals take more of the bottom corners: the bottom row beside them
  // moves towards the middle by as much as they grew, where the row has room for it.
  // The row has room when nothing it moved, a pointer with it included, comes to stand in a
  // corner or over a shown control.
  auto inACorner = [&f](Vec2 place, Vec2 size) {
    for (const bool left : {true, false}) {
      const Corner corner = CornerOf(f, left);
      const float fromEdge = f.half.x + (left ? place.x : -place.x);
      if (fromEdge - size.x * 0.5f < corner.width && place.y - size.y * 0.5f < corner.top) {
        return true;
      }
    }
    return false;
  };
  auto roomy = [&](const std::vector<Vec2>& shifted) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].shown && shifted[i] != places[i] && inACorner(shifted[i], items_[i].size)) {
        return false;
      }
    }
    for (const Follower& follower : followers_) {
      for (std::size_t t = 0; t < items_.size() && follower.rect; ++t) {
        if (items_[t].rect.get() != follower.target.get() || shifted[t] == places[t]) continue;
        const Vec2 place = Anchored(follower.at, f.half) + (shifted[t] - places[t]);
        if (inACorner(place, follower.rect->sizeDelta)) return false;
      }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      for (std::size_t j = i + 1; j < items_.size(); ++j) {
        const Item& a = items_[i];
        const Item& b = items_[j];
        if (!a.shown || !b.shown) continue;
        if (Overlap(shifted[i], a.size, shifted[j], b.size) &&
            !Overlap(places[i], a.size, places[j], b.size)) {
          return false;
        }
      }
    }
    return true;
  };
  auto shift = [&](bool leftRow, bool rightRow) {
    std::vector<Vec2> shifted = places;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Vec2 at = items_[i].at;
      if (at.y > kBottomRow || at.x == 0.0f) continue;
      const bool left = at.x < 0.0f;
      if (!(left ? leftRow : rightRow)) continue;
      const float growth = std::max(0.0f, CornerOf(f, left).width - DesignWidth(f, left));
      shifted[i].x += left ? growth : -growth;
    }
    return shifted;
  };
  // Both rows if they fit side by side; else the fuller row keeps the bottom and the other goes
  // up below.
  int shownLeft = 0;
  int shownRight = 0;
  for (const Item& item : items_) {
    if (!item.shown || item.at.y > kBottomRow || item.at.x == 0.0f) continue;
    ++(item.at.x < 0.0f ? shownLeft : shownRight);
  }
  const bool leftFirst = shownLeft >= shownRight;
  for (const auto& [leftRow, rightRow] : {std::pair{true, true}, std::pair{leftFirst, !leftFirst},
                                          std::pair{!leftFirst, leftFirst}}) {
    std::vector<Vec2> shifted = shift(leftRow, rightRow);
    if (roomy(shifted)) {
      places = std::move(shifted);
      break;
    }
  }

  // Whatever still stands in a corner goes up over the steering or the pedals.
  std::vector<float> rise(items_.size(), 0.0f);
  for (const bool left : {true, false}) {
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (item.at.x == 0.0f || (item.at.x < 0.0f) != left) continue;
      const float fromEdge = f.half.x + (left ? places[i].x : -places[i].x);
      const float nearEdge = fromEdge - item.size.x * 0.5f;
      const float farEdge = fromEdge + item.size.x * 0.5f;
      const float bottom = places[i].y - item.size.y * 0.5f;
      const float top = places[i].y + item.size.y * 0.5f;
      Block* row = nullptr;
      for (Block& b : blocks) {
        if (std::abs(b.builtY - item.at.y) < 0.5f && nearEdge <= b.farEdge + kRowGap &&
            b.nearEdge <= farEdge + kRowGap) {
          row = &b;
        }
      }
      if (!row) {
        blocks.push_back(Block{{}, nearEdge, farEdge, bottom, top, item.at.y, false});
        row = &blocks.back();
      }
      row->members.push_back(i);
      row->nearEdge = std::min(row->nearEdge, nearEdge);
      row->farEdge = std::max(row->farEdge, farEdge);
      row->bottom = std::min(row->bottom, bottom);
      row->top = std::max(row->top, top);
      row->shown = row->shown || item.shown;
    }
    const std::vector<float> up = RaiseOverCorner(blocks, CornerOf(f, left));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      for (std::size_t i : blocks[b].members) rise[i] = up[b];
    }
  }

  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].rect) items_[i].rect->anchoredPosition = places[i] + Vec2{0.0f, rise[i]};
  }
  for (const Follower& follower : followers_) {
    if (!follower.rect || !follower.target) continue;
    follower.rect->anchoredPosition =
        follower.at + (follower.target->anchoredPosition - follower.targetAt);
  }
  // Over the brake: above its pedal column (the handbrake stands over the brake), in the
  // brake's middle.
  const Corner pedals = CornerOf(f, f.leftHanded);
  const float brakeX = f.half.x - (f.margin * kSideMargin + f.size * kBrakeMiddle);
  for (const auto& pointer : brakePointers_) {
    if (!pointer) continue;
    pointer->anchoredPosition =
        Vec2{f.leftHanded ? -brakeX : brakeX, pedals.top + kGap + pointer->sizeDelta.y * 0.5f};
  }
}

}  // namespace game::scenes
