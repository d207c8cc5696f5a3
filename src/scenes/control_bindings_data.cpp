/*
 * Turns the controls file into the key table's defaults and restores the player's saved rebinds.
 * The JSON is checked action by action, then against the built-in actions, then as a whole table;
 * the first broken rule throws. Loading and restoring are separate calls that share the static
 * KeyBindingTable.
 */
#include "scenes/control_bindings_data.h"

#include <array>

#include "platform/core/log.h"
#include "platform/services/prefs_store.h"
#include "scenes/data_files.h"
#include "shell/player_settings.h"
#include "shell/prefs_keys.h"

namespace game::scenes {
namespace {
namespace actions = platform::actions;
using Table = platform::KeyBindingTable::Table;

constexpr const char* kFile = "controls.json";

/// Without one of these the bus can't be driven from the keyboard at all.
constexpr std::array kDriving = {actions::kThrottle, actions::kBrake, actions::kSteerLeft,
                                 actions::kSteerRight, actions::kHandbrake};

bool IsDriving(const std::string& action) {
  for (const char* d : kDriving) {
    if (action == d) return true;
  }
  return false;
}

std::vector<platform::KeyCode> Keys(const nlohmann::json& list, const std::string& file,
                                    const std::string& action) {
  std::string entry = "keys." + action;
  if (!list.is_array()) BrokenData(file, entry, "must be a list of key names");
  std::vector<platform::KeyCode> keys;
  for (const auto& name : list) {
    if (!name.is_string()) BrokenData(file, entry, "must be a list of key names");
    auto key = platform::Input::KeyFromName(name.get<std::string>());
    if (!key) BrokenData(file, entry, "\"" + name.get<std::string>() + "\" is not a key");
    keys.push_back(*key);
  }
  // Other actions may have an empty list, which leaves them without a key.
  if (keys.empty() && IsDriving(action)) BrokenData(file, entry, "a driving action needs a key");
  return keys;
}
}  // namespace

Table ControlBindingsFromJson(const nlohmann::json& data, const std::string& fileName) {
  // The order matters: on a const JSON object, operator[] may only be used with a key that exists,
  // so contains comes first.
  if (!data.is_object() || !data.contains("keys") || !data["keys"].is_object()) {
    BrokenData(fileName, "keys", "must be a table of actions and their keys");
  }
  Table table;
  for (const auto& [action, list] : data["keys"].items()) {
    table[action] = Keys(list, fileName, action);
  }
  // The scenes bind every built-in action to a control; one missing would leave it dead.
  for (const auto& [action, keys] : platform::KeyBindingTable::BuiltIn()) {
    // Runs from the built-in side only: an action the built-ins lack passes this loop and is left
    // to Problem below.
    if (!table.contains(action)) BrokenData(fileName, "keys", "has no " + action);
  }
  if (auto problem = platform::KeyBindingTable::Problem(table)) {
    BrokenData(fileName, "keys", *problem);
  }
  return table;
}

void LoadControlBindings() {
  // The file is parsed and checked before SetDefaults is called, so a broken one throws with the
  // defaults unchanged.
  platform::KeyBindingTable::SetDefaults(ControlBindingsFromJson(LoadDataFile(kFile), kFile));
}

void RestoreSavedControls() {
  using platform::PrefsStore;
  std::string saved = PrefsStore::GetString(prefs_keys::kKeyBindings, "");
  if (!platform::KeyBindingTable::RestoreSaved(saved)) {
    platform::Log::Warning("The saved keys (\"" + saved + "\") are broken; the game's keys apply");
    platform::KeyBindingTable::ClearRebinds();
    // Without this the same broken text would be read and logged again at the next start.
    PrefsStore::DeleteKey(prefs_keys::kKeyBindings);
  }
  // Set after the restore, so on a first call nothing above writes to the store through it.
  platform::KeyBindingTable::onChanged = [] {
    PrefsStore::SetString(prefs_keys::kKeyBindings, platform::KeyBindingTable::SavedText());
  };
  PlayerSettings::Load();
}

}  // namespace game::scenes
