#pragma once
// A small main menu ("MainMenu"): the ten career level buttons, the bus
// choice, the coin balance and the animated loading panel into "CareerMode".
// The first-run initialisation of the saved state runs when it is created.
//
// Object paths: Canvas/Coins, Canvas/Levels/Level1..Level10 (each with Text and
// Status, "PLAY" or "COMPLETED"), Canvas/Buses/Bus1..Bus3 (each with Text and
// Selected), Canvas/LoadingPanelAnimated (Message), MenuMusic.
#include "platform/core/scene.h"

namespace game::scenes {

inline constexpr int kMenuBuses = 3;

void BuildMainMenuScene(platform::Scene& scene);
/// Registers "MainMenu" with the scene catalogue.
void RegisterMainMenuScene();

}  // namespace game::scenes
