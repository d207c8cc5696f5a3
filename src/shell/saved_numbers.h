#pragma once
// The saved numbers as the game may use them. The store holds whatever was
// written to it (by an older game, a damaged copy, a curious player): these
// readers turn a value the game can't use into one it can, and say so in the log,
// so no saved value locks a level, spawns no bus, overflows or mutes the game.
#include <optional>
#include <string>

namespace game::saved_numbers {

/// The stored integer, or nothing when the key is absent or holds another type.
std::optional<int> StoredInt(const std::string& key);
/// The stored float, or nothing when the key is absent or holds another type.
std::optional<float> StoredFloat(const std::string& key);

/// "levelsCleared" as the number of unlocked career levels: at least 1, so level 1
/// can always be played.
int CareerLevelsUnlocked();
/// "DrivingSchoolLevel" as the number of unlocked driving-school levels: at least 1.
int DrivingSchoolLevelsUnlocked();
/// The `levelNo` of "CurrentLevel" (the level counted from 0); -1 when the stored
/// level is below 1, which no mission has.
int CareerLevelIndex();
/// "SelectedBus" as an index into a list of `busCount` buses: a stored index outside
/// the list falls back to bus 0 with a warning. 0 when the list is empty.
int SelectedBus(int busCount);

/// The volume a player sees on a slider.
inline constexpr float kDefaultVolume = 1.0f;
/// "music" or "sound" as a volume: within 0..1 (clamped), absent as 0 (silent, as the
/// store's default), and NaN or a value of another kind as kDefaultVolume.
float Volume(const std::string& key);

}  // namespace game::saved_numbers
