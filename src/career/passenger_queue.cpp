/*
 * Holds passengers in order of arrival and starts them on their routes. DequeuePassenger starts
 * one per call, while ExitRoutine empties the line by itself; both draw from the same deque
 * through TakeHead.
 */
#include "career/passenger_queue.h"

#include <utility>

#include "career/passenger.h"

namespace game {

void PassengerQueue::EnqueuePassenger(Passenger* passenger) {
  passengerQueue.emplace_back(passenger);
}

Passenger* PassengerQueue::TakeHead() {
  while (!passengerQueue.empty()) {
    platform::Ref<Passenger> head = passengerQueue.front();
    passengerQueue.pop_front();
    if (head) return head.get();
  }
  return nullptr;
}

void PassengerQueue::DequeuePassenger(
    const std::vector<platform::Ref<platform::Transform>>& boardingWaypoints) {
  if (Passenger* head = TakeHead()) head->StartBoarding(boardingWaypoints);
}

void PassengerQueue::StartExitingPassenger(
    const std::vector<platform::Ref<platform::Transform>>& unboardingWaypoints) {
  StartRoutine(ExitRoutine(unboardingWaypoints));
}

// The list is copied into the routine, which outlives the call. Three members start about 0, 2 and
// 4 s in.
platform::Routine PassengerQueue::ExitRoutine(
    std::vector<platform::Ref<platform::Transform>> unboardingWaypoints) {
  while (Passenger* head = TakeHead()) {
    head->StartExiting(unboardingWaypoints);
    co_await platform::Wait{kExitSpacing};
  }
}

}  // namespace game
