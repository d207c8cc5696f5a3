/*
 * Lets a parameterless call run the actions held in an event list.
 */
#include "ui/custom_event_caller.h"

namespace game {

void CustomEventCaller::callTheEvent() { eventToCAll.Invoke(); }

void CustomEventCaller::setIntensityOfBlur(float /*intensity*/) {}

}  // namespace game
