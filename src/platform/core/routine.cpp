/*
 * Moves control between a coroutine and the task that drives it. A wait stores its condition in
 * the task and returns to whoever resumed the leaf; a nested routine becomes the leaf, and on
 * ending hands control straight back to its parent. The root's end marks the task finished.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& p = finished.promise();
  RoutineTask* task = p.task;
  // A stopped task must not go on into the parent, so control returns to the resumer instead.
  if (p.parent && task && !task->stopped) {
    task->leaf = p.parent;
    return p.parent;
  }
  if (task && !p.parent) task->finished = true;
  return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->waitKind = kind;
  task->suspendedFrame = Time::frameCount;
  task->predicate = std::move(predicate);
  if (kind == kGameTime) task->until = Time::time + seconds;
  if (kind == kRealTime) task->until = Time::unscaledTime + seconds;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  c.parent = parent;
  c.task = parent.promise().task;
  if (c.task) c.task->leaf = child;
  return child;
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine stopped by an error: " + what);
  // The error doesn't reach the parent routine; the whole task ends.
  if (task) task->stopped = true;
}

}  // namespace platform
