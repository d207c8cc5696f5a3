#pragma once
// The per-frame walks of the loop: for each of FixedUpdate, Update and
// LateUpdate, the behaviours whose class overrides it, in creation order.
// Destroyed behaviours leave a hole until the end of the frame, so a walk
// tolerates behaviours added and removed while it runs.
//
// A walk is a plain list of behaviours and, beside it, the runs of neighbours
// of one class, each with its class's runner, made when the behaviour was
// added (AddComponent<T>). A run is called by one loop that names that class's
// hook directly, so the call needs no virtual lookup and a small hook is
// compiled into the loop; the walk reads each entry once. With the behaviours
// of a class side by side in memory (ComponentPool), a walk over many of one
// kind costs little more than a plain loop over them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"

namespace platform {

/// The walks by name; each a bit of FrameHook.
enum class FrameWalk : std::size_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr std::size_t kFrameWalkCount = 3;

/// Calls one walk's hook on the started live behaviours of `items[from, to)`
/// (null once removed).
using FrameRunner = void (*)(const std::vector<Behaviour*>& items, std::size_t from, std::size_t to,
                             const char* hook);
/// Neighbours `[from, to)` of a walk whose class has runner `run`.
struct FrameHookRun {
  std::size_t from;
  std::size_t to;
  FrameRunner run;
};
/// A class's runners, one per walk.
struct FrameRunners {
  std::array<FrameRunner, kFrameWalkCount> walks;
};

class FrameHookLists {
 public:
  /// The runners of class `T` (exactly the class of the behaviours given them).
  template <class T>
  static const FrameRunners* RunnersOf() {
    static constexpr FrameRunners runners{{&Run<T, FrameWalk::FixedUpdate>,
                                           &Run<T, FrameWalk::Update>,
                                           &Run<T, FrameWalk::LateUpdate>}};
    return &runners;
  }

  /// Lists `b` in the walks whose bit `hooks` (FrameHook) has; without
  /// `runners` its hooks are called through the vtable. `b`'s engine index
  /// is its place in creation order, set before it is added.
  void Add(Behaviour& b, unsigned hooks, const FrameRunners* runners = nullptr);
  /// Leaves a hole where `b` was.
  void Remove(Behaviour& b);
  /// Closes the holes (end of frame), once the engine has numbered its
  /// `behaviours` live behaviours afresh.
  void Compact(std::size_t behaviours);
  void Clear();

  /// Calls the walk's hook on every started live behaviour of `walk`, each
  /// guarded (an error is logged naming `name` and the behaviour, and the walk
  /// goes on); the ones added during the walk wait for the next.
  void Call(FrameWalk walk, const char* name);

 private:
  template <class T, FrameWalk W>
  static void Invoke(Behaviour& b) {
    // Named through T where T lets us (a hook declared private in T is called
    // through the vtable); a plain Behaviour always goes through the vtable.
    T& t = static_cast<T&>(b);
    constexpr bool kGeneric = std::is_same_v<T, Behaviour>;
    if constexpr (W == FrameWalk::FixedUpdate) {
      if constexpr (!kGeneric && requires(T & x) { x.T::FixedUpdate(); }) {
        t.T::FixedUpdate();
      } else {
        b.FixedUpdate();
      }
    } else if constexpr (W == FrameWalk::Update) {
      if constexpr (!kGeneric && requires(T & x) { x.T::Update(); }) {
        t.T::Update();
      } else {
        b.Update();
      }
    } else {
      if constexpr (!kGeneric && requires(T & x) { x.T::LateUpdate(); }) {
        t.T::LateUpdate();
      } else {
        b.LateUpdate();
      }
    }
  }

  template <class T, FrameWalk W>
  static void Run(const std::vector<Behaviour*>& items, std::size_t from, std::size_t to,
                  const char* hook) {
    // One guard around the run; after an error the run goes on from the next one.
    std::size_t k = from;
    while (k < to) {
      try {
        for (; k < to; ++k) {
          Behaviour* b = items[k];
          if (!b || !b->live_ || !b->started_) continue;
          Invoke<T, W>(*b);
        }
      } catch (...) {
        Failed(hook, items[k], std::current_exception());
        ++k;
      }
    }
  }

  static void Failed(const char* hook, const Behaviour* b, const std::exception_ptr& error);

  /// One walk: its behaviours in creation order and their runs of one class.
  struct Walk {
    std::vector<Behaviour*> items;
    std::vector<FrameHookRun> runs;
    void Append(Behaviour* b, FrameRunner run);
  };
  std::array<Walk, kFrameWalkCount> lists_;
  /// Each behaviour's place in each walk, by engine index (kNoSlot: not in it).
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  std::vector<std::array<std::uint32_t, kFrameWalkCount>> slots_;
};

}  // namespace platform
