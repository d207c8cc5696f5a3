#include "scenes/driving_hud_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/vehicle/on_screen_controls_layout.h"
#include "platform/vehicle/vehicle_settings.h"

namespace game::scenes {
/// A bottom corner taken by the steering or the pedals: how far in from the side's edge it
/// reaches, and the height of its top on the canvas.
struct Corner {
  float width;
  float top;
};

/// The screen as the layout sees it: the canvas's half size, and the corners the on-screen
/// controls take on it now and in the design (a screen of 1280 x 720 at their own size).
struct HudFrame {
  platform::Vec2 half{0.0f};
  bool leftHanded = false;
  Corner steering{0.0f, 0.0f};
  Corner pedals{0.0f, 0.0f};
  float designSteering = 0.0f;
  float designPedals = 0.0f;
  float brakeX = 0.0f;  // the brake's middle, on the canvas
};

namespace {

using platform::Vec2;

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

/// The corner `box` (in pixels) takes on a screen of `screen` pixels, in canvas units.
Corner CornerIn(const platform::Rect& box, Vec2 screen, float pixelsPerUnit) {
  // The controls stand in one half: how far the box reaches in from that half's edge.
  const float width = box.center().x < screen.x * 0.5f ? box.x + box.width : screen.x - box.x;
  return {width / pixelsPerUnit, (screen.y - box.y) / pixelsPerUnit};
}

HudFrame FrameFor(Vec2 canvas, Vec2 screen, float pixelsPerUnit, float scale, bool leftHanded) {
  HudFrame f;
  f.half = canvas * 0.5f;
  f.leftHanded = leftHanded;
  const auto now = platform::OnScreenControlsLayout::For(screen, scale, leftHanded);
  f.steering = CornerIn(now.SteeringBox(), screen, pixelsPerUnit);
  f.pedals = CornerIn(now.PedalsBox(), screen, pixelsPerUnit);
  f.steering.top -= f.half.y;
  f.pedals.top -= f.half.y;
  const Vec2 design{kDesignHalf * 2.0f};
  const auto built = platform::OnScreenControlsLayout::For(design, 1.0f, false);
  f.designSteering = CornerIn(built.SteeringBox(), design, 1.0f).width;
  f.designPedals = CornerIn(built.PedalsBox(), design, 1.0f).width;
  f.brakeX = (now.brake.center().x - screen.x * 0.5f) / pixelsPerUnit;
  return f;
}

bool SteeringIn(const HudFrame& f, bool left) { return left != f.leftHanded; }

Corner CornerOf(const HudFrame& f, bool left) {
  return SteeringIn(f, left) ? f.steering : f.pedals;
}

/// How far in the corner reaches in the design, where the HUD's controls were placed beside it.
float DesignWidth(const HudFrame& f, bool left) {
  return SteeringIn(f, left) ? f.designSteering : f.designPedals;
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

/// Whether a control of `size` at `place` lies on the steering's or the pedals' corner.
bool InACorner(const HudFrame& f, Vec2 place, Vec2 size) {
  for (const bool left : {true, false}) {
    const Corner corner = CornerOf(f, left);
    const float fromEdge = f.half.x + (left ? place.x : -place.x);
    if (fromEdge - size.x * 0.5f < corner.width && place.y - size.y * 0.5f < corner.top) {
      return true;
    }
  }
  return false;
}

/// Whether a control built at `at` belongs to a side's edge rather than the middle.
bool AtTheSide(Vec2 at) { return std::abs(at.x) >= kEdgeBand; }

}  // namespace

void DrivingHudLayout::PlacePointers(const HudFrame& f) {
  // The nearest free place, tried on a grid over the canvas.
  constexpr float kStep = 8.0f;
  for (const auto& [pointer, target] : pointers_) {
    if (!pointer || !target) continue;
    const Vec2 size = pointer->sizeDelta;
    const Vec2 to = target->anchoredPosition;
    const Vec2 toSize = target->sizeDelta;
    // (A lambda may not name a structured binding for clang 14, which builds the sanitizer build.)
    const auto* const own = target.get();
    auto free = [&](Vec2 place) {
      if (std::abs(place.x) + size.x * 0.5f > f.half.x ||
          std::abs(place.y) + size.y * 0.5f > f.half.y || InACorner(f, place, size)) {
        return false;
      }
      // It may lie on its own target: pressing it presses that.
      for (const Item& item : items_) {
        if (!item.rect || item.rect.get() == own) continue;
        if (Overlap(place, size, item.rect->anchoredPosition, item.size)) return false;
      }
      return true;
    };
    // Standing on the target is the first choice, the nearest place to that the next.
    Vec2 best = to + Vec2{0.0f, (size.y + toSize.y) * 0.5f};
    const Vec2 onTop = best;
    auto apart = [&](Vec2 place) {
      const Vec2 gap = glm::max(glm::abs(place - to) - (size + toSize) * 0.5f, Vec2{0.0f});
      return glm::length(gap) + 0.01f * glm::length(place - onTop);
    };
    float bestApart = free(best) ? apart(best) : std::numeric_limits<float>::max();
    // Places on a grid, and those that put the pointer's sides against a control's sides
    // or the corners' edges, where the room is just wide or high enough.
    std::vector<float> xs{to.x};
    std::vector<float> ys{to.y};
    for (float y = -f.half.y; y <= f.half.y; y += kStep) ys.push_back(y);
    for (float x = -f.half.x; x <= f.half.x; x += kStep) xs.push_back(x);
    auto against = [](std::vector<float>& at, float centre, float reach, float half) {
      // A hair's room past the edge, so rounding doesn't make the sides overlap.
      for (const float edge : {centre - reach, centre + reach}) {
        at.push_back(edge - half - 0.01f);
        at.push_back(edge + half + 0.01f);
      }
    };
    for (const Item& item : items_) {
      if (!item.rect) continue;
      const Vec2 c = item.rect->anchoredPosition;
      against(xs, c.x, item.size.x * 0.5f, size.x * 0.5f);
      against(ys, c.y, item.size.y * 0.5f, size.y * 0.5f);
    }
    for (const bool left : {true, false}) {
      const Corner corner = CornerOf(f, left);
      const float edge = left ? -f.half.x + corner.width : f.half.x - corner.width;
      xs.push_back(edge + (left ? 1.0f : -1.0f) * (size.x * 0.5f + 0.01f));
      ys.push_back(corner.top + size.y * 0.5f + 0.01f);
    }
    for (const float y : ys) {
      for (const float x : xs) {
        const Vec2 place{x, y};
        const float a = apart(place);
        if (a < bestApart && free(place)) {
          best = place;
          bestApart = a;
        }
      }
    }
    pointer->anchoredPosition = best;
  }
}

void DrivingHudLayout::KeepOnCanvas(std::vector<Vec2>& places, Vec2 half) const {
  // A canvas narrower than the design (a phone held upright) brings the sides' controls in
  // towards the middle: the middle's controls keep inside the edges, and those of the upper
  // half that would come to lie on a side's control go down below it.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const float room = std::max(0.0f, half.x - items_[i].size.x * 0.5f);
    places[i].x = std::clamp(places[i].x, -room, room);
  }
  if (half.x >= kDesignHalf.x) return;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (AtTheSide(items_[i].at) || items_[i].at.y <= 0.0f) continue;
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t j = 0; j < items_.size(); ++j) {
        if (!AtTheSide(items_[j].at) || items_[j].at.y <= 0.0f) continue;
        if (!Overlap(places[i], items_[i].size, places[j], items_[j].size)) continue;
        places[i].y = places[j].y - (items_[j].size.y + items_[i].size.y) * 0.5f - kGap;
        moved = true;
      }
    }
  }
}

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

void DrivingHudLayout::PointAt(platform::GameObject* pointer, platform::GameObject* target) {
  auto* rect = pointer ? pointer->GetComponent<platform::RectTransform>() : nullptr;
  auto* to = target ? target->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect || !to) return;
  std::erase_if(items_, [rect](const Item& item) { return item.rect.get() == rect; });
  pointers_.emplace_back(rect, to);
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

  const HudFrame f = FrameFor(laidOutFor_, screen, scaleFor_, controlsFor_, leftHandedFor_);

  std::vector<Vec2> places(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) places[i] = Anchored(items_[i].at, f.half);
  KeepOnCanvas(places, f.half);

  // Bigger steering and pedals take more of the bottom corners: the bottom row beside them
  // moves towards the middle by as much as they grew, where the row has room for it.
  // The row has room when nothing it moved, a pointer with it included, comes to stand in a
  // corner or over a shown control.
  auto inACorner = [&f](Vec2 place, Vec2 size) { return InACorner(f, place, size); };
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
  PlacePointers(f);
  // Over the brake: above its pedal column (the handbrake stands over the brake), in the
  // brake's middle.
  for (const auto& pointer : brakePointers_) {
    if (!pointer) continue;
    pointer->anchoredPosition = Vec2{f.brakeX, f.pedals.top + kGap + pointer->sizeDelta.y * 0.5f};
  }
}

}  // namespace game::scenes
