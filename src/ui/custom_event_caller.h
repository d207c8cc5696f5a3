#pragma once
// Runs a scene's actions when a button or an animation event asks.
#include "platform/core/platform.h"

namespace game {

class CustomEventCaller : public platform::Behaviour {
 public:
  platform::EventList eventToCAll;

  void callTheEvent();
  /// Kept for the scenes that bind it; blur is not adjustable.
  void setIntensityOfBlur(float intensity);
};

}  // namespace game
