#pragma once
// Runs a scene's actions a set time after its object is switched off.
#include "platform/core/platform.h"

namespace game {

class OnDisableEvent : public platform::Behaviour {
 public:
  float TimeDelayToExecute = 0.0f;
  platform::EventList TaskToPerform;

  /// Every disabling schedules one more run; earlier ones are not cancelled.
  void OnDisable() override;
  void TaskToPerformMethod();
};

}  // namespace game
