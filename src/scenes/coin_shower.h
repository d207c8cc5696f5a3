#pragma once
// The gold coins that fly out of a mode's coin burst (Main Camera/CoinsSpread).
#include "platform/core/game_object.h"

namespace game::scenes {

/// Gives `burst` a pool of coins (ObjectPool) and the CoinBurst that throws them each time the
/// burst is shown.
void AddCoinShower(platform::GameObject& burst);

}  // namespace game::scenes
