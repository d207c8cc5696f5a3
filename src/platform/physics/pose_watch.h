#pragma once
// Remembers the local poses of a transform and its ancestors (up to `stop`),
// so that a move, re-parenting or rescale anywhere on the chain is noticed.
// The transform's pose stamp says first whether anything on the chain (or
// above it) can have changed: the sync asks this of every collider and body
// each step, and almost all stand still.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace platform {

struct PoseWatch {
  struct Pose {
    Vec3 p;
    Quat r;
    Vec3 s;
  };
  static_assert(sizeof(Pose) == 5 * sizeof(std::uint64_t));
  struct Link {
    Transform* t;
    Pose pose;
  };
  std::vector<Link> links;
  Transform* stop = nullptr;
  Transform* from = nullptr;
  std::uint32_t stamp = 0;

  static Pose PoseOf(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
  }
  /// Bit for bit, without a branch per number.
  static bool Same(const Pose& a, const Pose& b) {
    std::uint64_t x[5];
    std::uint64_t y[5];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4])) == 0;
  }

  void Capture(Transform& t0, Transform* stopAt) {
    links.clear();
    stop = stopAt;
    from = &t0;
    stamp = t0.poseStamp();
    for (Transform* t = &t0; t && t != stopAt; t = t->parent()) links.push_back({t, PoseOf(*t)});
  }
  enum class Change { None, Moved, Reparented };
  /// Moved: the same chain of transforms with another pose; Reparented: the chain itself changed.
  /// A chain found as it was takes the stamp it has now.
  [[nodiscard]] Change Check(Transform& t0) {
    // A collider on its body's own object has no chain of its own to watch.
    if (links.empty()) return &t0 != stop ? Change::Reparented : Change::None;
    if (&t0 == from && t0.poseStamp() == stamp) return Change::None;
    Transform* t = &t0;
    Change change = Change::None;
    for (const Link& l : links) {
      if (t != l.t) return Change::Reparented;
      if (!Same(PoseOf(*t), l.pose)) change = Change::Moved;
      t = t->parent();
    }
    if (t != stop) return Change::Reparented;
    if (change == Change::None && &t0 == from) stamp = t0.poseStamp();
    return change;
  }
  [[nodiscard]] bool Changed(Transform& t0) { return Check(t0) != Change::None; }
};

}  // namespace platform
