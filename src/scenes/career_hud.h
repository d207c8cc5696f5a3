#pragma once
// The career scene's canvas: the driving HUD, the pause, clear, failure and
// instruction overlays, both loading panels, the passengers' feedback panel and
// chat log, and the minimap. Every control is bound here to the operation of
// the gameplay controller or the level director that it serves.
#include <functional>

#include "platform/core/game_object.h"
#include "scenes/ui_kit.h"

namespace platform {
class VehicleCamera;
}  // namespace platform

namespace game {
class GameController;
class LevelController;
class PassengerMsgsController;
}  // namespace game

namespace game::scenes {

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
/// The same canvas for another driving mode: the instruction panel's skip button runs
/// `onSkip` (and then closes the instruction through `controller`).
CareerHud BuildCareerHud(GameController& controller, PassengerMsgsController& messages,
                         platform::VehicleCamera* camera, std::function<void()> onSkip);

}  // namespace game::scenes
