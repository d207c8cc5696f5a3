#pragma once
// Which vehicle template a saved index picks. A stored index that is not one of the
// scene's vehicles (a damaged store, a bus sold from the list) must never be read past
// the list: it is refused with an error line and the first vehicle is driven instead.
#include <string>

namespace game {

/// The saved integer at `key` as an index into a list of `count` templates: itself when
/// 0 <= index < count, else 0 with an error line naming the key and the index.
int SavedVehicleIndex(const std::string& key, int count);

}  // namespace game
