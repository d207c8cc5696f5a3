#pragma once
// The per-frame walks of the loop: for each of FixedUpdate, Update and
// LateUpdate, the behaviours whose class overrides it, in creation order.
// Destroyed behaviours leave a hole until the end of the frame, so a walk
// tolerates behaviours added and removed while it runs.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/component.h"

namespace platform {

/// The walks by name; each a bit of FrameHook.
enum class FrameWalk : std::size_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr std::size_t kFrameWalkCount = 3;

class FrameHookLists {
 public:
  /// Lists `b` in the walks whose bit `hooks` (FrameHook) has.
  void Add(Behaviour& b, unsigned hooks);
  /// Leaves a hole where `b` was.
  void Remove(Behaviour& b);
  /// Closes the holes (end of frame).
  void Compact();
  void Clear();

  /// Calls `hook` on every started live behaviour of `walk`, each guarded; the
  /// ones added during the walk wait for the next.
  void Call(FrameWalk walk, void (Behaviour::*hook)(), const char* name);

 private:
  std::array<std::vector<Behaviour*>, kFrameWalkCount> lists_;
};

}  // namespace platform
