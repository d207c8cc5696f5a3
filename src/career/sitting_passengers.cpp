/*
 * Hides the seated figures at start, if they are assigned.
 */
#include "career/sitting_passengers.h"

namespace game {

void SittingPassengers::Start() {
  if (PassengersSitting) PassengersSitting->SetActive(false);
}

}  // namespace game
