#pragma once
// Runs a scene's actions a set time after its object is switched on.
#include "platform/core/platform.h"

namespace game {

class OnEnableEvent : public platform::Behaviour {
 public:
  float TimeDelayToExecute = 0.0f;
  platform::EventList TaskToPerform;

  /// Every enabling schedules one more run; earlier ones are not cancelled.
  void OnEnable() override;
  void TaskToPerformMethod();
};

}  // namespace game
