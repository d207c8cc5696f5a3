#pragma once
// Ordered lists of actions: a button's click, a trigger's actions, a
// notification. Listeners added or removed while the list runs take effect on
// the next run.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
 public:
  using Action = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  int AddListener(Action action) {
    int id = nextId_++;
    actions_.push_back({id, std::move(action)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { actions_.clear(); }
  std::size_t size() const { return actions_.size(); }
  bool empty() const { return actions_.empty(); }

  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = actions_;
    for (const Entry& e : snapshot) {
      if (e.action) e.action(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Action action;
  };
  std::vector<Entry> actions_;
  int nextId_ = 1;
};

/// The scene builders' list of actions with no arguments.
using EventList = Event<>;

}  // namespace platform
