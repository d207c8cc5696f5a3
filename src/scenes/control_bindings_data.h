#pragma once
// The game's keys: data/controls.json as the KeyBindingTable's defaults, and
// the player's own rebinds and settings from the saved state.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/present/key_binding_table.h"

namespace game::scenes {

/// The "keys" table of a controls file: every action the game uses, each with the names
/// of its keys; driving actions need at least one. Throws DataError naming `fileName`,
/// the action and the broken rule.
platform::KeyBindingTable::Table ControlBindingsFromJson(const nlohmann::json& data,
                                                         const std::string& fileName);
/// Reads data/controls.json into the KeyBindingTable; throws DataError.
void LoadControlBindings();
/// Once the saved state is open: the player's rebinds and settings (PlayerSettings), and from
/// then on every rebind is saved. A broken saved entry is logged and forgotten.
void RestoreSavedControls();

}  // namespace game::scenes
