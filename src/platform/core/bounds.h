/*
 * Stores a box as centre and full size and derives its corners on demand. The tests and the
 * growing methods work on the min and max corners, and FromMinMax turns a corner pair back into
 * the stored form. Sizes must not be negative, or min and max change places.
 */
#pragma once
// An axis-aligned box: what a renderer, a collider and a test share.
#include <limits>

#include "platform/core/math.h"

namespace platform {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 size{0.0f};

  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }

  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }

  bool Contains(const Vec3& p) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // The comparisons are inclusive, so boxes that only share a face intersect.
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
  }
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
  float SqrDistance(const Vec3& p) const {
    Vec3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
  }
  // A default box is the point at the origin, so growing one keeps the origin inside.
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
  }
  /// The box around this one after `matrix` moves it.
  Bounds Transformed(const Mat4& matrix) const {
    // Starting inverted lets the first corner set both ends.
    Vec3 lo{std::numeric_limits<float>::max()};
    Vec3 hi{std::numeric_limits<float>::lowest()};
    Vec3 e = extents();
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of corner pick the signs of x, y and z: corner 5 is +x, -y, +z.
      Vec3 p = center + Vec3{(corner & 1) ? e.x : -e.x, (corner & 2) ? e.y : -e.y,
                             (corner & 4) ? e.z : -e.z};
      Vec3 w = Vec3(matrix * Vec4(p, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
  }
};

}  // namespace platform
