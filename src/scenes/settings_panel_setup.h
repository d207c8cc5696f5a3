#pragma once
// The player's settings on a menu's settings panel: steering and tilt (with "Calibrate"),
// the on-screen controls' size, opacity and side, the camera's distance and the frame-rate
// cap, each a labelled row with minus and plus (or a switch). The graphics quality has its
// own row on the menu's panel.
#include "platform/core/game_object.h"

namespace game {
class PlayerSettingsPanel;
}  // namespace game

namespace game::scenes {

/// Fills `block` (an element of a settings panel, at least 480 x 540 canvas units) with a
/// caption and a row per setting, top to bottom, each named after its setting
/// ("SteeringSensitivity/Plus", "TiltLevel/Calibrate", "LeftHanded/Switch", ...).
PlayerSettingsPanel* AddPlayerSettings(platform::GameObject& block);
/// The depth of the block on a phone held upright, where its rows stand further apart.
float PlayerSettingsUprightHeight();

}  // namespace game::scenes
