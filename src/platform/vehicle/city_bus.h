#pragma once
// The city bus's physical make-up, shared by the bus templates, the test
// ground and the benchmarks.
#include "platform/core/game_object.h"

namespace platform {

class VehicleController;

/// Adds to `root` a 12 t Rigidbody, the chassis collider (12 m long, 2.5 m
/// wide, 3 m tall, clear of the road) and a VehicleController with the city
/// bus's four wheels. The bus's origin is on the road under its middle, facing +Z.
VehicleController* AddCityBus(GameObject& root);

}  // namespace platform
