#pragma once
// The free-driving scene ("FreeMode"): the career's gameplay controller, HUD and
// weather, and FreeMode with the buses of data/buses.json and spawn points round the
// city. The city comes on top of it as "CityEnvironment". docs/scenes.md lists the paths.
#include <vector>

#include "platform/core/scene.h"
#include "scenes/city_layout.h"

namespace game::scenes {

/// The instruction typed when a free drive starts.
inline constexpr const char* kFreeModeInstruction =
    "Free drive! No clock and no passengers: the city is yours. Pause to go home.";

/// Where a free drive may start: on the right-hand lane of streets all round the city,
/// facing the way the lane runs, clear of the junctions.
std::vector<Pose> FreeModeSpawnPoints(const CityLayout& city);

/// Builds the free-driving scene.
void BuildFreeModeScene(platform::Scene& scene);

/// Registers "FreeMode" with the scene catalogue.
void RegisterFreeModeScene();

}  // namespace game::scenes
