#pragma once
// Remembers the local poses of a transform and its ancestors (up to `stop`),
// so that a move, re-parenting or rescale anywhere on the chain is noticed
// without the transforms telling anyone.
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

  static Pose PoseOf(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
  }
  /// Bit for bit, without a branch per number: the sync asks this of every
  /// link of every collider and body each step, and almost all are still.
  static bool Same(const Pose& a, const Pose& b) {
    std::uint64_t x[5];
    std::uint64_t y[5];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4])) == 0;
  }

  void Capture(Transform& from, Transform* stopAt) {
    links.clear();
    stop = stopAt;
    for (Transform* t = &from; t && t != stopAt; t = t->parent()) links.push_back({t, PoseOf(*t)});
  }
  enum class Change { None, Moved, Reparented };
  /// Moved: the same chain of transforms with another pose; Reparented: the chain itself changed.
  [[nodiscard]] Change Check(Transform& from) const {
    Transform* t = &from;
    Change change = Change::None;
    for (const Link& l : links) {
      if (t != l.t) return Change::Reparented;
      if (!Same(PoseOf(*t), l.pose)) change = Change::Moved;
      t = t->parent();
    }
    return t != stop ? Change::Reparented : change;
  }
  [[nodiscard]] bool Changed(Transform& from) const { return Check(from) != Change::None; }
};

}  // namespace platform
