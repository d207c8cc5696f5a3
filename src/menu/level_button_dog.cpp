#include "menu/level_button_dog.h"

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

std::string LevelButtonDog::ProgressKey() const { return prefs_keys::kLevelsClearedDog; }

void LevelButtonDog::OnEnable() {
  if (text) text->text = std::to_string(levelIndex);
  const int open = platform::PrefsStore::GetInt(ProgressKey());
  // Levels 1..open are playable; the comparison is made wide so no saved value overflows it.
  if (lockObj) lockObj->SetActive(static_cast<long long>(levelIndex) - 1 >= open);
  if (HoverImage && open >= 1 && open == levelIndex) HoverImage->SetActive(true);
}

}  // namespace game
