#pragma once
// Keeps the whole of a canvas's design on the screen: on a screen narrower than the design
// (a 4:3 tablet, a phone held upright) the canvas follows the width, on a wider one (a phone
// held sideways) the height, so no panel of the design runs off an edge. A canvas laid out for
// upright screens too (the driving HUDs) takes the design's height across an upright screen's
// width instead, so it reads as large as on the same phone held sideways.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_canvas.h"

namespace game {

/// On a root canvas: sets its width-or-height match for the screen, every frame.
class ScreenFit : public platform::Behaviour {
 public:
  /// The canvas's controls make room for one another on an upright screen (a narrower canvas).
  bool upright = false;

  /// The match that shows all of a design of `reference` on `screen`: 0 follows the width,
  /// 1 the height. With `upright`, a screen taller than wide gets the match that lays the
  /// design's height across its width.
  static float MatchFor(platform::Vec2 screen, platform::Vec2 reference, bool upright = false);
  /// Fits `canvas` to the screen as it is now.
  static void Fit(platform::Canvas& canvas, bool upright = false);

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
