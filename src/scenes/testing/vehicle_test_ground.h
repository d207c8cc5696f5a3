#pragma once
// A flat test ground with a small road grid, the city bus and its camera, for
// the driving scenarios.

namespace game::scenes {

inline constexpr const char* kVehicleTestGround = "VehicleTestGround";

/// Adds "VehicleTestGround" to the end of the scene catalogue.
void RegisterVehicleTestGround();

}  // namespace game::scenes
