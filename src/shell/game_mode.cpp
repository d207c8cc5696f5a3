/*
 * Converts the game mode between its saved number, the enum and the name of its scene, checking
 * the number on the way in.
 */
#include "shell/game_mode.h"

#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

// The cases are listed one by one, so a new mode has to be added here too; until then its saved
// number reads back as None.
std::optional<GameMode> GameModeFromNumber(int number) {
  switch (number) {
    case static_cast<int>(GameMode::None):
    case static_cast<int>(GameMode::Career):
    case static_cast<int>(GameMode::DrivingSchool):
    case static_cast<int>(GameMode::Free):
    case static_cast<int>(GameMode::OpenWorld):
      return static_cast<GameMode>(number);
    default:
      return std::nullopt;
  }
}

GameMode CurrentGameMode() {
  return GameModeFromNumber(platform::PrefsStore::GetInt(prefs_keys::kMode))
      .value_or(GameMode::None);
}

void StoreGameMode(GameMode mode) {
  platform::PrefsStore::SetInt(prefs_keys::kMode, static_cast<int>(mode));
}

std::string_view SceneOfGameMode(GameMode mode) {
  switch (mode) {
    case GameMode::Career:
      return "CareerMode";
    case GameMode::DrivingSchool:
      return "DrivingSchoolMode";
    case GameMode::Free:
      return "FreeMode";
    case GameMode::OpenWorld:
      return "OpenWorld";
    case GameMode::None:
      break;
  }
  // The empty view has a null data(), so test it with empty() before using it as a C string.
  return {};
}

}  // namespace game
