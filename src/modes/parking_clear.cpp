/*
 * Tests the tag on the collider's body, so a vehicle's child colliders count too.
 */
#include "modes/parking_clear.h"

#include "modes/trigger_body.h"

namespace game {

void ParkingClear::OnTriggerEnter(platform::Collider& other) {
  if (BodyObject(other).CompareTag("Player")) TriggerEvent();
}

void ParkingClear::TriggerEvent() { OnReached.Invoke(); }

}  // namespace game
