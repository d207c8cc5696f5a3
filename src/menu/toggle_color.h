#pragma once
// A two-state button: one switch drives its animation state, another swaps its colour.
#include "platform/core/platform.h"
#include "platform/present/color.h"

namespace game {

class toggle_color : public platform::Behaviour {
 public:
  static constexpr const char* kIsChangeParameter = "isChange";

  platform::Color color1;
  platform::Color color2;
  bool changeColor = false;
  bool modifyColor = false;

  /// Flips `changeColor` and hands it to the animator's "isChange".
  void color_change();
  /// Flips `modifyColor`: the image takes `color2` when on, `color1` when off.
  void modify_color();
  void reset_color();
  void reset_anim();

 private:
  void SetIsChange(bool on);
  void SetImageColour(const platform::Color& colour);
};

}  // namespace game
