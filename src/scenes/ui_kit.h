#pragma once
// Small builders for UI elements, shared by the scenes' canvases: an element
// at a place, a tinted panel, a label, a button and the animated loading panel.
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_slider.h"
#include "platform/present/ui/ui_text.h"

namespace game::scenes {

/// How long the animated loading panel's animation plays before the scene may switch.
inline constexpr float kLoadingAnimationSeconds = 1.5f;

namespace ui {
/// A UI element centred at `at` (canvas units from the parent's centre) of `size`.
platform::GameObject* Element(const std::string& name, platform::GameObject* parent,
                              platform::Vec2 at, platform::Vec2 size);
/// A panel that fills its parent, tinted `color`.
platform::GameObject* Panel(const std::string& name, platform::GameObject* parent,
                            const platform::Color& color);
platform::Text* Label(const std::string& name, platform::GameObject* parent, platform::Vec2 at,
                      platform::Vec2 size, const std::string& text, int fontSize = 24);
/// A button with an image and a "Text" label child.
platform::Button* MakeButton(const std::string& name, platform::GameObject* parent,
                             platform::Vec2 at, platform::Vec2 size, const std::string& text);
/// The face of the driving HUDs' buttons and their blue.
inline constexpr platform::Color kHudFace{0.09f, 0.11f, 0.15f, 0.92f};
inline constexpr platform::Color kHudBlue{0.16f, 0.45f, 0.78f, 1.0f};
/// A driving-HUD button whose own image is the lamp the vehicle's lights tint (white when
/// off): it shows as the rim around a dark face that carries a glyph and a caption.
platform::Button* LampButton(const std::string& name, platform::GameObject* parent,
                             platform::Vec2 at, platform::Vec2 size, const std::string& glyph,
                             const std::string& caption);
/// A plain driving-HUD button: blue face, white label shrunk to fit.
platform::Button* HudButton(const std::string& name, platform::GameObject* parent,
                            platform::Vec2 at, platform::Vec2 size, const std::string& text);
/// Two buttons standing in one place that hand over to each other, as the wiper switch
/// does: a click on `on` calls `set(true)`, hides it and shows `off`, and the other way.
void SwapButtons(platform::Button* on, platform::Button* off, std::function<void(bool)> set);
/// A volume slider a player can read: a dark track, a blue fill up to the value and a
/// round handle at it; starts full.
platform::Slider* VolumeSlider(const std::string& name, platform::GameObject* parent,
                               platform::Vec2 at, float width = 360.0f,
                               platform::Color fillColour = kHudBlue);
/// The animated loading panel: a SceneTransition and an animator whose "Loading"
/// state plays once in `loadingSeconds`. Created hidden.
platform::GameObject* AnimatedLoadingPanel(platform::GameObject* canvas, float loadingSeconds);
}  // namespace ui

}  // namespace game::scenes
