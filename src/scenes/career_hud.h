#pragma once
// The career scene's canvas: the driving HUD, the pause, clear, failure and
// instruction overlays, both loading panels, the passengers' feedback panel and
// chat log, and the minimap. Every control is bound here to the operation of
// the gameplay controller or the level director that it serves.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"

namespace platform {
class VehicleCamera;
}  // namespace platform

namespace game {
class GameController;
class LevelController;
class PassengerMsgsController;
}  // namespace game

namespace game::scenes {

/// Small builders for UI elements, shared by the scenes' canvases.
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

/// How long the animated loading panel's animation plays before the scene may switch.
inline constexpr float kLoadingAnimationSeconds = 1.5f;

/// The canvas of a career scene.
struct CareerHud {
  platform::GameObject* canvas = nullptr;
  platform::GameObject* gamePlayPanel = nullptr;
  platform::GameObject* minimap = nullptr;
  platform::GameObject* route = nullptr;
  platform::GameObject* rainDrops = nullptr;
  platform::GameObject* wiperOn = nullptr;
  platform::GameObject* wiperOff = nullptr;
};

/// Builds "Canvas" with every panel, sets the panel and text fields of
/// `controller` and `messages`, and binds every button. `camera` serves the
/// camera-change button.
CareerHud BuildCareerHud(GameController& controller, LevelController& director,
                         PassengerMsgsController& messages, platform::VehicleCamera* camera);

}  // namespace game::scenes
