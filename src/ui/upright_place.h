#pragma once
// A control with a place of its own on a screen held upright: where the canvas follows the
// width of a narrow screen and the design's sideways places leave it small, it stands
// elsewhere and is drawn larger (its text with it), and back again once the screen turns.
#include <initializer_list>

#include "platform/core/platform.h"

namespace game {

/// On a centred control of a canvas: switches it between its sideways and its upright place.
class UprightPlace : public platform::Behaviour {
 public:
  platform::Vec2 sidewaysAt{0.0f};
  platform::Vec2 uprightAt{0.0f};
  /// How much larger the control is drawn upright (1: as sideways).
  float uprightScale = 1.0f;
  /// A backdrop may take another shape upright (a band as wide as the screen); zero keeps
  /// its sideways size.
  platform::Vec2 uprightSize{0.0f};
  platform::Vec2 sidewaysSize{0.0f};
  /// A further scale the control's own behaviour gives it either way (a fader shrinking it).
  float factor = 1.0f;

  /// Gives `control` its upright place `at`, `scale` times as large; its sideways place is
  /// where it stands now.
  static UprightPlace* Add(platform::GameObject& control, platform::Vec2 at, float scale);
  /// Puts the control where the screen as it is now wants it.
  void Apply();
  void OnEnable() override;
  void Update() override;

 private:
  // The shape last applied for (-1 none yet, 0 sideways, 1 upright): between turns the
  // control's own animations (a pop, a shrink) may scale it without being undone.
  int appliedFor_ = -1;
};

/// Upright, stands `control` at `at` at its own scale, `depth` deep (and at least as wide), so a
/// thumb can press it.
UprightPlace* DeepenUpright(platform::GameObject& control, platform::Vec2 at, float depth);

/// Upright, deepens every button standing directly on `panel` to `depth` in its own place: a
/// dialog that fits an upright screen as built, with buttons a thumb can press.
void DeepenButtonsUpright(platform::GameObject& panel, float depth);

/// Moves a group of controls upright as one: each keeps its place relative to the others,
/// scaled by `scale`, with the group's sideways point `from` standing at `to`.
void PlaceUprightGroup(std::initializer_list<platform::GameObject*> controls, platform::Vec2 from,
                       platform::Vec2 to, float scale);

}  // namespace game
