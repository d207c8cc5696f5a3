#pragma once
// The game's modes, spelled once. "Mode" in the saved state holds one of these
// numbers; the menu writes it and every mode scene reads it through here.
#include <optional>
#include <string_view>

namespace game {

/// The mode a run is in; the numbers are the ones saved under "Mode".
enum class GameMode : int {
  None = 0,
  Career = 1,
  DrivingSchool = 2,
  Free = 3,
  OpenWorld = 4,
};

/// The mode saved under "Mode"; a number that names no mode reads as None.
[[nodiscard]] GameMode CurrentGameMode();
/// Saves `mode` under "Mode".
void StoreGameMode(GameMode mode);
/// True when the saved mode is `mode`.
[[nodiscard]] inline bool InGameMode(GameMode mode) { return CurrentGameMode() == mode; }

/// The mode a saved number names, if any.
[[nodiscard]] std::optional<GameMode> GameModeFromNumber(int number);
/// The scene a mode plays in ("CareerMode", "DrivingSchoolMode", "FreeMode", "OpenWorld"); empty
/// for None.
[[nodiscard]] std::string_view SceneOfGameMode(GameMode mode);

}  // namespace game
