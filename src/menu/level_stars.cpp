/*
 * Lights stars from the front of the row, up to the smallest of the saved count, kMaxStars and the
 * list's length; a negative count lights none.
 */
#include "menu/level_stars.h"

#include <algorithm>
#include <cstddef>

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void LevelStars::OnEnable() {
  const int cleared = platform::PrefsStore::GetInt(prefs_keys::kShootingLevelsCleared);
  const int shown = std::min({cleared, kMaxStars, static_cast<int>(YellowStars.size())});
  for (int i = 0; i < shown; ++i) {
    if (platform::GameObject* star = YellowStars[static_cast<std::size_t>(i)].get()) {
      star->SetActive(true);
    }
  }
}

}  // namespace game
