#include "shell/saved_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game::saved_numbers {

using platform::PrefsStore;

std::optional<int> StoredInt(const std::string& key) {
  // Two different defaults come back only when there is no integer under the key.
  int a = PrefsStore::GetInt(key, 0);
  if (a != PrefsStore::GetInt(key, 1)) return std::nullopt;
  return a;
}

std::optional<float> StoredFloat(const std::string& key) {
  float a = PrefsStore::GetFloat(key, 0.0f);
  float b = PrefsStore::GetFloat(key, 1.0f);
  // NaN never equals itself, so it is told apart from a missing value by the bit pattern.
  if (a == b || (std::isnan(a) && std::isnan(b))) return a;
  return std::nullopt;
}

namespace {

int AtLeastOne(const char* key) {
  const int stored = PrefsStore::GetInt(key);
  if (stored >= 1) return stored;
  if (PrefsStore::HasKey(key)) {
    platform::Log::Warning(std::string("Saved \"") + key +
                           "\" unlocks no level; level 1 stays open");
  }
  return 1;
}

}  // namespace

int CareerLevelsUnlocked() { return AtLeastOne(prefs_keys::kLevelsCleared); }

int DrivingSchoolLevelsUnlocked() { return AtLeastOne(prefs_keys::kDrivingSchoolLevel); }

int CareerLevelIndex() {
  const int level = PrefsStore::GetInt(prefs_keys::kCurrentLevel);
  // Below 1 no mission matches; subtracting from the smallest integer would overflow.
  return level >= 1 ? level - 1 : -1;
}

int SelectedBus(int busCount) {
  const int stored = PrefsStore::GetInt(prefs_keys::kSelectedBus);
  if (stored >= 0 && stored < busCount) return stored;
  if (busCount > 0) {
    platform::Log::Warning("Saved bus " + std::to_string(stored) +
                           " is not one of the game's buses; bus 0 is driven instead");
  }
  return 0;
}

float Volume(const std::string& key) {
  std::optional<float> stored = StoredFloat(key);
  // A whole number is a volume too (1 is full); any other kind reads as absent.
  if (!stored) {
    if (std::optional<int> whole = StoredInt(key)) stored = static_cast<float>(*whole);
  }
  if (!stored) {
    if (!PrefsStore::HasKey(key)) return 0.0f;
    platform::Log::Warning("Saved \"" + key + "\" is not a volume; " +
                           platform::FormatFloat(kDefaultVolume) + " is used");
    return kDefaultVolume;
  }
  float v = *stored;
  if (v >= 0.0f && v <= 1.0f) return v;
  float used = std::isnan(v) ? kDefaultVolume : std::clamp(v, 0.0f, 1.0f);
  platform::Log::Warning("Saved \"" + key + "\" volume " + platform::FormatFloat(v) +
                         " is not within 0 to 1; " + platform::FormatFloat(used) + " is used");
  return used;
}

}  // namespace game::saved_numbers
