/*
 * Drives started routines through tasks it owns. Start runs one up to its first wait; each RunDue
 * call checks the stored waits, resumes the leaf of those that are due and then drops the stopped
 * tasks. A coroutine frame must not be destroyed while it runs, so stopping a running task only
 * marks it, and the frame goes once control has come back.
 */
#include "platform/core/routine_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
  for (auto& task : tasks_) {
    if (task->root && !task->running) task->root.destroy();
  }
  tasks_.clear();
}

RoutineHandle RoutineRunner::Start(Behaviour& host, Routine routine) {
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->host = &host;
  task->root = routine.Release();
  task->leaf = task->root;
  task->root.promise().task = task.get();
  // The promise and this reference point at the heap record, so growth of tasks_ during Resume
  // doesn't move it.
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  return {ref.id};
}

void RoutineRunner::Resume(RoutineTask& task) {
  // Cleared first, because the coroutine fills them in again at its next wait.
  task.waitKind = 0;
  task.predicate = nullptr;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.finished || task.stopped) Finish(task);
}

void RoutineRunner::Finish(RoutineTask& task) {
  task.stopped = true;
  // A routine that stops itself is still running here; Resume calls Finish again after it
  // suspends.
  if (task.root && !task.running) {
    task.root.destroy();
    task.root = {};
  }
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& task : tasks_) {
    if (task->id == handle.id && !task->stopped) Finish(*task);
  }
}

void RoutineRunner::StopAll(Behaviour& host) {
  for (auto& task : tasks_) {
    if (task->host == &host && !task->stopped) Finish(*task);
  }
}

std::size_t RoutineRunner::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

void RoutineRunner::RunDue() {
  // Indexing up to the initial count survives growth of tasks_ when a resumed routine starts
  // another.
  std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.stopped || task.running) continue;
    bool ready = false;
    switch (task.waitKind) {
      case Routine::kGameTime:
        // A wait of 0.5 begun at time 2 has until at 2.5. The frame test makes even a wait of 0
        // last until a later frame.
        ready = Time::frameCount > task.suspendedFrame && Time::time + kTimeEpsilon >= task.until;
        break;
      case Routine::kRealTime:
        ready = Time::frameCount > task.suspendedFrame &&
                Time::unscaledTime + kTimeEpsilon >= task.until;
        break;
      case Routine::kFrame:
        ready = Time::frameCount > task.suspendedFrame;
        break;
      case Routine::kUntil:
        if (Time::frameCount > task.suspendedFrame && task.predicate) {
          try {
            ready = task.predicate();
          } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait condition failed: ") + e.what());
            Finish(task);
          }
        }
        break;
      default:
        ready = true;
    }
    if (ready && !task.stopped) Resume(task);
  }
  // The finished ones go; tasks started during the walk stay for the next frame.
  std::erase_if(tasks_, [](const auto& t) {
    if (!t->stopped) return false;
    if (t->root && !t->running) t->root.destroy();
    return !t->running;
  });
}

}  // namespace platform
