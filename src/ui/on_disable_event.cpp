/*
 * Disabling queues TaskToPerformMethod, which fires the event list after the delay.
 */
#include "ui/on_disable_event.h"

namespace game {

void OnDisableEvent::OnDisable() {
  Invoke("TaskToPerformMethod", TimeDelayToExecute, [this] { TaskToPerformMethod(); });
}

void OnDisableEvent::TaskToPerformMethod() { TaskToPerform.Invoke(); }

}  // namespace game
