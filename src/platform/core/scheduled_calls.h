#pragma once
// Calls a behaviour asked for by name after a delay, once or repeating
// (Invoke, InvokeRepeating), on game time. They die with their behaviour and
// keep running while its object is inactive.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Behaviour;

class ScheduledCalls {
 public:
  /// A repeat needs a period above zero (logged and dropped otherwise).
  void Schedule(Behaviour& host, const std::string& name, float delay, float period, bool repeating,
                std::function<void()> fn);
  /// Cancels `host`'s calls named `name`, or all of them for null.
  void Cancel(Behaviour& host, const std::string* name);
  [[nodiscard]] bool IsScheduled(const Behaviour& host, const std::string* name) const;
  /// Runs the calls that are due, each at most once; calls scheduled meanwhile wait.
  void RunDue();
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    Behaviour* host;
    std::string name;
    double due;
    float period;
    bool repeating;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Call>> calls_;
};

}  // namespace platform
