/*
 * Enabling queues TaskToPerformMethod, which fires the event list after the delay.
 */
#include "ui/on_enable_event.h"

namespace game {

void OnEnableEvent::OnEnable() {
  Invoke("TaskToPerformMethod", TimeDelayToExecute, [this] { TaskToPerformMethod(); });
}

void OnEnableEvent::TaskToPerformMethod() { TaskToPerform.Invoke(); }

}  // namespace game
