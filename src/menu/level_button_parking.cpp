/*
 * Points the inherited OnEnable at the parking list's saved progress.
 */
#include "menu/level_button_parking.h"

#include "shell/prefs_keys.h"

namespace game {

std::string LevelButtonParking::ProgressKey() const { return prefs_keys::kLevelsClearedParking; }

}  // namespace game
