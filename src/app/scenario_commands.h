#pragma once
// Every area's scenario commands. Each area registers its own in
// src/app/scenario_<area>_commands.cpp.
#include "app/scenario.h"

namespace game::app {

/// All the commands of the language.
void RegisterAllCommands(ScenarioRegistry& registry);

/// Devices, saved state, scenes, time, the log and quitting.
void RegisterCoreCommands(ScenarioRegistry& registry);
/// Sounds, animator states, the sky and what was shared.
void RegisterMediaCommands(ScenarioRegistry& registry);
/// Buttons, sliders, toggles, typing, keys, and what panels and texts show.
void RegisterUiCommands(ScenarioRegistry& registry);
/// The passengers' chat, the bus's collision count and the stop-side walkers.
void RegisterDialogueCommands(ScenarioRegistry& registry);
/// The player vehicle's lights, wipers and rear view, and the weather.
void RegisterVehicleAidsCommands(ScenarioRegistry& registry);
/// Driving the player vehicle: pedals, teleport, autopilot, engine, what it is doing.
void RegisterVehicleCommands(ScenarioRegistry& registry);
/// Screenshots of what a player would see.
void RegisterScreenshotCommands(ScenarioRegistry& registry);
/// expect analytics, print analytics: the events written to analytics.jsonl.
void RegisterAnalyticsCommands(ScenarioRegistry& registry);
/// expect look, expect plate-text, print look: the garage's look on a bus.
void RegisterGarageCommands(ScenarioRegistry& registry);

}  // namespace game::app
