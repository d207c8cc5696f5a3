#pragma once
// The routines the frame loop runs: started at once up to their first wait,
// then resumed, after the scheduled calls of a frame, once their wait is over.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

class Behaviour;

class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  /// Runs `routine` for `host` until its first wait; the caller has checked the host is active.
  RoutineHandle Start(Behaviour& host, Routine routine);
  void Stop(RoutineHandle handle);
  /// Stops every routine `host` runs (its object went inactive or away).
  void StopAll(Behaviour& host);
  /// Resumes the routines whose wait is over; routines started meanwhile wait for the next frame.
  void RunDue();
  [[nodiscard]] std::size_t runningCount() const;
  /// Drops every routine without resuming it.
  void Clear();

 private:
  void Resume(RoutineTask& task);
  static void Finish(RoutineTask& task);

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
