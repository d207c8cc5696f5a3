#pragma once
// Small builders for UI elements, shared by the scenes' canvases: an element
// at a place, a tinted panel, a label, a button and the animated loading panel.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_button.h"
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
/// The animated loading panel: a SceneTransition and an animator whose "Loading"
/// state plays once in `loadingSeconds`. Created hidden.
platform::GameObject* AnimatedLoadingPanel(platform::GameObject* canvas, float loadingSeconds);
}  // namespace ui

}  // namespace game::scenes
