/*
 * Turns the saved 1-based level into a list index and shows that one marker; an index outside the
 * list is only logged.
 */
#include "modes/check_point_loader.h"

#include <string>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void CheckPointLoader::Start() {
  // Widened before the subtraction, so even the smallest int cannot overflow.
  const long long index =
      static_cast<long long>(platform::PrefsStore::GetInt(prefs_keys::kCurrentLevel)) - 1;
  if (index < 0 || index >= static_cast<long long>(checkpoints.size())) {
    platform::Log::Warning("Current level index is out of bounds: " + std::to_string(index));
    return;
  }
  if (platform::GameObject* marker = checkpoints[static_cast<std::size_t>(index)].get()) {
    marker->SetActive(true);
  }
}

}  // namespace game
