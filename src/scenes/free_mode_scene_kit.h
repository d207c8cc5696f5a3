#pragma once
// What the free-roaming scenes (free driving and the open world) share with the
// career scene: the main camera, the gameplay controller with its HUD, pause panel
// and loading panels, the weather, the passengers' chat (the weather talks to the
// driver through it), the rear view and the HUD's keys. There is no level clock in
// these scenes, so the HUD's clock is hidden and the controller's timer never runs out.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "scenes/career_hud.h"

namespace platform {
class VehicleCamera;
}  // namespace platform

namespace game {
class GameController;
class PassengerMsgsController;
}  // namespace game

namespace game::scenes {

/// Seconds on the gameplay controller's clock of a scene without one: over 100 days,
/// and still a whole number a float can count down by ones.
inline constexpr float kNoClockSeconds = 1.0e7f;

/// The parts of a free-roaming scene that its mode's controller is wired to.
struct FreeRoamingScene {
  GameController* controller = nullptr;
  platform::GameObject* root = nullptr;
  platform::VehicleCamera* camera = nullptr;
  PassengerMsgsController* messages = nullptr;
  CareerHud hud;
};

/// Builds the camera, "GameController" (which loads `environment` on top of the scene)
/// and its canvas; the instruction panel's skip button runs `onSkip`.
FreeRoamingScene BuildFreeRoamingScene(const std::string& environment,
                                       const std::vector<std::string>& loadingMessages,
                                       std::function<void()> onSkip);

}  // namespace game::scenes
