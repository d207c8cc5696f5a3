/*
 * Holds the pending calls in one list and runs them against game time. Cancelling only marks an
 * entry, and RunDue erases the marked ones after its loop, so a call may cancel itself or others
 * without shifting the list being walked.
 */
#include "platform/core/scheduled_calls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

void ScheduledCalls::Schedule(Behaviour& host, const std::string& name, float delay, float period,
                              bool repeating, std::function<void()> fn) {
  if (repeating && period <= 0.00001f) {
    Log::Error("InvokeRepeating \"" + name + "\" needs a period above zero");
    return;
  }
  auto call = std::make_unique<Call>();
  call->host = &host;
  call->name = name;
  call->due = Time::time + std::max(0.0f, delay);
  call->period = period;
  call->repeating = repeating;
  call->fn = std::move(fn);
  calls_.push_back(std::move(call));
}

void ScheduledCalls::Cancel(Behaviour& host, const std::string* name) {
  for (auto& call : calls_) {
    if (call->host == &host && (!name || call->name == *name)) call->cancelled = true;
  }
}

bool ScheduledCalls::IsScheduled(const Behaviour& host, const std::string* name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
    return !call->cancelled && call->host == &host && (!name || call->name == *name);
  });
}

void ScheduledCalls::RunDue() {
  // Calls added by a running call land beyond this count and wait for the next RunDue.
  std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Call& call = *calls_[i];
    if (call.cancelled || Time::time + kTimeEpsilon < call.due) continue;
    if (call.repeating) {
      // Stepping from the old due time keeps the rhythm: due at 1.0 with a period of 0.5, it is
      // next due at 1.5 even if it ran at 1.1.
      call.due += call.period;
    } else {
      call.cancelled = true;
    }
    std::function<void()> fn = call.fn;  // the call may cancel itself
    Behaviour* host = call.host;
    Engine::Guard("Scheduled call", *host, [&] { fn(); });
  }
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

}  // namespace platform
