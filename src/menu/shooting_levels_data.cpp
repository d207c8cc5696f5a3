/*
 * Reads the saved level once at Start and switches on its content object in a separate call, which
 * must come after Start to use the saved number.
 */
#include "menu/shooting_levels_data.h"

#include <cstddef>
#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void ShootingLevelsData::Start() {
  level = platform::PrefsStore::GetInt(prefs_keys::kCurrentShootingLevel);
}

void ShootingLevelsData::SetGamePlayBylevel() {
  if (level < 0 || static_cast<std::size_t>(level) >= LevelsData.size()) {
    platform::Log::Warning("Saved level " + std::to_string(level) + " has no content to show");
    return;
  }
  // An empty slot is passed over without a warning.
  if (platform::GameObject* content = LevelsData[static_cast<std::size_t>(level)].get()) {
    content->SetActive(true);
  }
}

}  // namespace game
