/*
 * Fills the mode cards' progress labels once, at Start, from the saved counts.
 */
#include "menu/modes_stats.h"

#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

using platform::PrefsStore;

void ModesStats::Start() {
  if (ShootingMode) {
    // The wider type keeps the + 1 below from overflowing an int; 0 cleared shows "1/20".
    const long long cleared = PrefsStore::GetInt(prefs_keys::kShootingLevelsCleared);
    ShootingMode->text = std::to_string(cleared + 1) + "/20";
  }
  if (CareerMode) {
    const int cleared = PrefsStore::GetInt(prefs_keys::kLevelsCleared);
    CareerMode->text = cleared >= 15 ? "15/15" : std::to_string(cleared) + "/15";
  }
}

}  // namespace game
