#pragma once
// The player's settings on a menu's settings panel: steering and tilt (with "Calibrate"),
// the on-screen controls' size, opacity and side, the camera's distance, the frame-rate cap
// and the graphics quality, each a labelled row with minus and plus (or a switch).
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game {
class PlayerSettingsPanel;
}  // namespace game

namespace game::scenes {

/// The block's size in canvas units: two columns of five rows under a caption.
inline constexpr platform::Vec2 kPlayerSettingsSize{1060.0f, 330.0f};

/// Adds "PlayerSettings" to `panel`, centred at `at`, with a row per setting named after it
/// ("SteeringSensitivity/Plus", "TiltLevel/Calibrate", "LeftHanded/Switch", ...).
PlayerSettingsPanel* AddPlayerSettings(platform::GameObject& panel, platform::Vec2 at);

}  // namespace game::scenes
