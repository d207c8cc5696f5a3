/*
 * Range-checks a stored vehicle index before a list is read with it.
 */
#include "modes/saved_vehicle.h"

#include "platform/core/platform.h"
#include "platform/services/prefs_store.h"

namespace game {

int SavedVehicleIndex(const std::string& key, int count) {
  const int stored = platform::PrefsStore::GetInt(key);
  if (stored >= 0 && stored < count) return stored;
  platform::Log::Error("Saved \"" + key + "\" " + std::to_string(stored) + " is not one of the " +
                       std::to_string(count) + " vehicles of this scene; vehicle 0 is used");
  // A count of 0 also ends here, so the result is a usable index only for a non-empty list.
  return 0;
}

}  // namespace game
