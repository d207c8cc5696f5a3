/*
 * Tells the physics once, at Start, to ignore one layer pair.
 */
#include "drivingschool/ds_road_stopper.h"

#include "platform/physics/physics.h"

namespace game {

void DS_RoadStopper::Start() { platform::Physics::IgnoreLayerCollision(kFirstLayer, kSecondLayer); }

}  // namespace game
