#pragma once
// Where a driving HUD's controls stand on the screen the player has: placed for a canvas of
// 1280 x 720 with the on-screen steering and pedals at their design size, they keep their
// distance to the screen's edges on wider or taller screens, and step aside or up wherever the
// player's steering and pedals (their size and side) would lie under them.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_rect_transform.h"

namespace game::scenes {

/// The screen as a driving HUD's layout sees it (driving_hud_layout.cpp).
struct HudFrame;

/// On a driving HUD's canvas: lays out the controls it adopted again whenever the screen, the
/// canvas's scale or the player's controls (size, side) change.
class DrivingHudLayout : public platform::Behaviour {
 public:
  /// Takes the centred children of `parents` (which share the canvas's frame), placed as built.
  void Adopt(std::initializer_list<platform::GameObject*> parents);
  /// Takes one more control built later on the same frame (centred, placed as built).
  void Take(platform::GameObject* control);
  /// `pointer`, placed as built beside `target`, moves with it.
  void KeepWith(platform::GameObject* pointer, platform::GameObject* target);
  /// `pointer` stands beside `target` wherever the layout puts it: on the nearest place that
  /// covers no other control, nor the on-screen steering or pedals.
  void PointAt(platform::GameObject* pointer, platform::GameObject* target);
  /// `pointer` stands over the on-screen brake pedal, whichever side and size it has.
  void OverTheBrake(platform::GameObject* pointer);

  /// Lays the controls out for the screen as it is now.
  void Relayout();
  void Update() override;

 private:
  struct Item {
    platform::Ref<platform::RectTransform> rect;
    platform::Vec2 at;    // as built
    platform::Vec2 size;  // as built
    bool shown;           // shown as built; what shows only now and then pushes nothing
  };
  struct Follower {
    platform::Ref<platform::RectTransform> rect;
    platform::Vec2 at;
    platform::Ref<platform::RectTransform> target;
    platform::Vec2 targetAt;
  };

  /// Puts each of the pointers beside its target.
  void PlacePointers(const HudFrame& f);
  /// Keeps the controls on a canvas of half size `half`, clear of one another where a narrow
  /// canvas brings the sides together.
  void KeepOnCanvas(std::vector<platform::Vec2>& places, platform::Vec2 half) const;
  /// Keeps `object` as an item when it is a centred control off the middle.
  void Add(platform::GameObject& object);

  std::vector<Item> items_;
  std::vector<Follower> followers_;
  std::vector<platform::Ref<platform::RectTransform>> brakePointers_;
  std::vector<
      std::pair<platform::Ref<platform::RectTransform>, platform::Ref<platform::RectTransform>>>
      pointers_;
  // What the last layout was for: the canvas's size, the pixels per unit and the controls.
  platform::Vec2 laidOutFor_{0.0f};
  float scaleFor_ = 0.0f;
  float controlsFor_ = 0.0f;
  bool leftHandedFor_ = false;
};

}  // namespace game::scenes
