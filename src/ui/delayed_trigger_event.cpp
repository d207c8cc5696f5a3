/*
 * The first entry of a collider tagged "Player" starts a timer that invokes the event list when it
 * ends.
 */
#include "ui/delayed_trigger_event.h"

#include "platform/physics/collider.h"

namespace game {

void DelayedTriggerEvent::Start() { StartRoutine(CheckDelay()); }

platform::Routine DelayedTriggerEvent::CheckDelay() {
  co_await platform::NextFrame{};
  if (delay < 0.0f) {
    platform::Log::Warning("Delay value cannot be negative. Setting to 0.");
    delay = 0.0f;
  }
}

void DelayedTriggerEvent::OnTriggerEnter(platform::Collider& other) {
  if (isTriggered || !other.CompareTag("Player")) return;
  // Set before the wait, so entering again during the delay starts no second timer.
  isTriggered = true;
  StartRoutine(Fire());
}

platform::Routine DelayedTriggerEvent::Fire() {
  co_await platform::Wait{delay};
  onTriggerEvent.Invoke();
}

}  // namespace game
