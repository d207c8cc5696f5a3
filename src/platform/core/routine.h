#pragma once
// Timed sequences as C++20 coroutines. A routine is started on a host
// behaviour, runs at once until its first wait, and then resumes in the
// routine phase of the first frame at which its wait has fully elapsed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

struct RoutineTask;

/// Waits `seconds` of game time (frozen while the time scale is 0).
struct Wait {
  float seconds;
};
/// Waits `seconds` of unscaled time.
struct WaitRealtime {
  float seconds;
};
/// Waits until the next frame.
struct NextFrame {};
/// Waits until `predicate` holds, checked once a frame from the next frame on.
struct Until {
  std::function<bool()> predicate;
};
/// Waits while `predicate` holds.
struct While {
  std::function<bool()> predicate;
};

/// Identifies a started routine so it can be stopped; empty when it failed to start.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  // Suspends the caller and hands the wait to the routine's task.
  struct WaitAwaiter {
    int kind;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  // Runs a nested routine inside the caller's task; the caller resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    Handle parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(Wait w) { return {kGameTime, w.seconds, {}}; }
    WaitAwaiter await_transform(WaitRealtime w) { return {kRealTime, w.seconds, {}}; }
    WaitAwaiter await_transform(NextFrame) { return {kFrame, 0.0, {}}; }
    WaitAwaiter await_transform(Until u) { return {kUntil, 0.0, std::move(u.predicate)}; }
    WaitAwaiter await_transform(While w) {
      auto p = std::move(w.predicate);
      return {kUntil, 0.0, [p] { return !p(); }};
    }
    NestedAwaiter await_transform(Routine&& r) { return {r.handle_}; }
    NestedAwaiter await_transform(Routine& r) { return {r.handle_}; }
  };

  static constexpr int kGameTime = 1;
  static constexpr int kRealTime = 2;
  static constexpr int kFrame = 3;
  static constexpr int kUntil = 4;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

class Behaviour;

/// The scheduler's record of one running routine.
struct RoutineTask {
  std::uint64_t id = 0;
  Behaviour* host = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;
  int waitKind = 0;
  double until = 0.0;
  int suspendedFrame = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool finished = false;
  bool stopped = false;
};

}  // namespace platform
