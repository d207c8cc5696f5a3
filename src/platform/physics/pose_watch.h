#pragma once
// Remembers the local poses of a transform and its ancestors (up to `stop`),
// so that a move, re-parenting or rescale anywhere on the chain is noticed
// without the transforms telling anyone.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace platform {

struct PoseWatch {
  struct Link {
    Transform* t;
    Vec3 p;
    Quat r;
    Vec3 s;
  };
  std::vector<Link> links;
  Transform* stop = nullptr;

  void Capture(Transform& from, Transform* stopAt) {
    links.clear();
    stop = stopAt;
    for (Transform* t = &from; t && t != stopAt; t = t->parent()) {
      links.push_back({t, t->localPosition, t->localRotation, t->localScale});
    }
  }
  enum class Change { None, Moved, Reparented };
  /// Moved: the same chain of transforms with another pose; Reparented: the chain itself changed.
  [[nodiscard]] Change Check(Transform& from) const {
    Transform* t = &from;
    Change change = Change::None;
    for (const Link& l : links) {
      if (t != l.t) return Change::Reparented;
      if (t->localPosition != l.p || t->localRotation != l.r || t->localScale != l.s) {
        change = Change::Moved;
      }
      t = t->parent();
    }
    return t != stop ? Change::Reparented : change;
  }
  [[nodiscard]] bool Changed(Transform& from) const { return Check(from) != Change::None; }
};

}  // namespace platform
