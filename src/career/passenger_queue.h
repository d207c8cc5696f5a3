#pragma once
// The first-in first-out line through which the bus hands the cast their
// walking orders at a stop.
#include <deque>
#include <vector>

#include "platform/core/platform.h"

namespace game {

class Passenger;

/// Boarding members are started one by one; exiting members by a timed routine.
class PassengerQueue : public platform::Behaviour {
 public:
  /// How long an exit routine waits after starting a member before taking the next.
  static constexpr float kExitSpacing = 2.0f;

  std::deque<platform::Ref<Passenger>> passengerQueue;

  void EnqueuePassenger(Passenger* passenger);
  /// Starts the member at the head boarding along `boardingWaypoints`; nothing when the line is
  /// empty.
  void DequeuePassenger(const std::vector<platform::Ref<platform::Transform>>& boardingWaypoints);
  /// Starts a routine that sends the waiting members out along `unboardingWaypoints`.
  void StartExitingPassenger(
      const std::vector<platform::Ref<platform::Transform>>& unboardingWaypoints);

 private:
  platform::Routine ExitRoutine(
      std::vector<platform::Ref<platform::Transform>> unboardingWaypoints);
  /// The head of the line, skipping members whose figure is gone.
  Passenger* TakeHead();
};

}  // namespace game
