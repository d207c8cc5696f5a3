/*
 * Solves a ray against one box, sphere or capsule in closed form, giving the entry distance and
 * the outward unit normal there. IntersectRay picks the solver by the shape's kind, and the
 * capsule solver hands its rounded ends to the sphere solver. The direction is taken as unit
 * length, so a root is a distance as it stands. A miss, a shape behind the origin and an entry
 * past maxDistance all come back as nullopt.
 */
#include "platform/physics/ray_shapes.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {
constexpr float kParallel = 1e-9f;

// Turns the ray into the box's own frame and intersects its spans between the three pairs of
// faces: the latest entry is the hit. With half extents of 1, an origin at x = -3 and a direction
// of +x, the x faces give t1 = 2 and t2 = 4, so the hit is at 2 with normal -x.
std::optional<RayShapeHit> RayBox(const WorldShape& s, const Vec3& origin, const Vec3& dir,
                                  float maxDistance) {
  Quat inv = glm::inverse(s.rotation);
  Vec3 o = inv * (origin - s.center);
  Vec3 d = inv * dir;
  const Vec3& h = s.halfExtents;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Dividing by a component this small would give huge or undefined distances. Such a ray either
    // lies outside this pair of faces for good or is not limited by it.
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    float enterSign = -1.0f;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      enterSign = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = enterSign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return std::nullopt;  // inside, or behind
  Vec3 n{0.0f};
  n[axis] = sign;
  return RayShapeHit{tmin, glm::normalize(s.rotation * n)};
}

// With a unit direction the quadratic is t² + 2bt + cc = 0, so the nearer root is -b - sqrt(b² -
// cc). For r = 1 and a start 3 before the centre, b = -3 and cc = 8, giving t = 2.
std::optional<RayShapeHit> RaySphere(const Vec3& c, float r, const Vec3& origin, const Vec3& dir,
                                     float maxDistance) {
  Vec3 oc = origin - c;
  float b = glm::dot(oc, dir);
  float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0.0f) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  return RayShapeHit{t, glm::normalize(origin + dir * t - c)};
}

std::optional<RayShapeHit> RayCapsule(const WorldShape& s, const Vec3& origin, const Vec3& dir,
                                      float maxDistance) {
  Vec3 axisDir{0.0f};
  axisDir[s.axis] = 1.0f;
  axisDir = s.rotation * axisDir;
  Vec3 a = s.center - axisDir * s.halfSegment;
  Vec3 b = s.center + axisDir * s.halfSegment;
  float r = s.radius;
  Vec3 ba = b - a;
  float baba = glm::dot(ba, ba);
  // Both ends coincide here, and the divisions by baba below need a core of some length.
  if (baba < 1e-12f) return RaySphere(s.center, r, origin, dir, maxDistance);
  Vec3 oa = origin - a;
  // Starting inside: closest point of the core segment within the radius.
  float along = std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f);
  Vec3 gap = origin - (a + ba * along);
  if (glm::dot(gap, gap) < r * r) return std::nullopt;
  float bard = glm::dot(ba, dir);
  float baoa = glm::dot(ba, oa);
  float rdoa = glm::dot(dir, oa);
  float oaoa = glm::dot(oa, oa);
  // These terms are scaled by baba, which saves normalising the axis. qa nears zero when the ray
  // runs along the axis; then only the end caps can be hit.
  float qa = baba - bard * bard;
  float qb = baba * rdoa - baoa * bard;
  float qc = baba * oaoa - baoa * baoa - r * r * baba;
  float h = qb * qb - qa * qc;
  if (h >= 0.0f && std::abs(qa) > kParallel) {
    float t = (-qb - std::sqrt(h)) / qa;
    float y = baoa + t * bard;
    // y is the hit's place along the core times its length, so 0 to baba is the side wall. The
    // start is outside the capsule, so a wall entry out of range settles the answer without trying
    // the caps.
    if (y > 0.0f && y < baba) {
      if (t < 0.0f || t > maxDistance) return std::nullopt;
      return RayShapeHit{t, glm::normalize(oa + dir * t - ba * (y / baba))};
    }
  }
  std::optional<RayShapeHit> ha = RaySphere(a, r, origin, dir, maxDistance);
  std::optional<RayShapeHit> hb = RaySphere(b, r, origin, dir, maxDistance);
  if (ha && (!hb || ha->distance <= hb->distance)) return ha;
  return hb;
}
}  // namespace

std::optional<RayShapeHit> IntersectRay(const WorldShape& shape, const Vec3& origin,
                                        const Vec3& direction, float maxDistance) {
  switch (shape.kind) {
    case ShapeDesc::Kind::Box:
      return RayBox(shape, origin, direction, maxDistance);
    case ShapeDesc::Kind::Sphere:
      return RaySphere(shape.center, shape.radius, origin, direction, maxDistance);
    case ShapeDesc::Kind::Capsule:
      return RayCapsule(shape, origin, direction, maxDistance);
  }
  return std::nullopt;
}

}  // namespace platform
