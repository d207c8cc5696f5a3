#pragma once
// The career as the benchmarks play it: a fresh engine with the game's scenes
// and a throw-away saved state on level 1, the level started with a busy road,
// and the first level driven to its end by the autopilot.
#include <string>

#include "platform/core/platform.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kTrafficCars = 40;

/// A fresh engine, the game's scenes, a throw-away saved state (and sound
/// cache) in the temporary folder `folder`, set on career level 1.
void FreshGame(const std::string& folder);
/// FreshGame and a load of the career scene.
void StartCareer();
/// Steps until the instruction is up, then starts the level with `cars` traffic cars.
bool StartLevel(int cars = kTrafficCars);
/// Drives level 1 to its clear panel with the autopilot; false if it didn't get there.
bool ClearLevelOne();

}  // namespace bench
