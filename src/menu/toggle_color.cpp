/*
 * Keeps two independent on/off states, one sent to an animator parameter and one choosing between
 * two image colours. The resets push the off state out even when it is already off, and the flags
 * change even if the object lacks the component.
 */
#include "menu/toggle_color.h"

#include "platform/present/animator.h"
#include "platform/present/ui/ui_image.h"

namespace game {

void toggle_color::color_change() {
  changeColor = !changeColor;
  SetIsChange(changeColor);
}

void toggle_color::modify_color() {
  modifyColor = !modifyColor;
  SetImageColour(modifyColor ? color2 : color1);
}

void toggle_color::reset_color() {
  modifyColor = false;
  SetImageColour(color1);
}

void toggle_color::reset_anim() {
  changeColor = false;
  SetIsChange(false);
}

void toggle_color::SetIsChange(bool on) {
  if (auto* animator = gameObject().GetComponent<platform::Animator>()) {
    animator->SetBool(kIsChangeParameter, on);
  }
}

void toggle_color::SetImageColour(const platform::Color& colour) {
  if (auto* image = gameObject().GetComponent<platform::Image>()) image->color = colour;
}

}  // namespace game
