#pragma once
// The garage of the "MainMenu" scene: its screen (hidden until opened) under
// the menu's canvas, and its stage far from the menu's own: the garage models
// of every bus, the five cameras that frame them and a light.
#include "menu/bus_customization_manager.h"
#include "menu/main_menu_controller.h"
#include "platform/core/game_object.h"

namespace game::scenes {

/// Builds the garage's screen `Canvas/Garage` under `canvas` and its stage; returns its
/// controller (the object `GarageController`), closed. The menu opens it with
/// CustomizationsManager::Open after SetCarForCustomisation, and hears onClosed when the player
/// leaves.
CustomizationsManager* BuildGarage(platform::GameObject& canvas);

/// The showroom's customise button opens the garage over the menu for the bus just stored in
/// "SelectedBus", with an empty basket.
void OpenGarageFromShowroom(mainMenuController& menu, CustomizationsManager& garage);

}  // namespace game::scenes
