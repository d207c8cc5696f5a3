#include "platform/physics/overlap_shapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace platform {
namespace {

bool IsSphere(const btCollisionShape& s) { return s.getShapeType() == SPHERE_SHAPE_PROXYTYPE; }
bool IsBox(const btCollisionShape& s) { return s.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsCapsule(const btCollisionShape& s) { return s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE; }

// Within this of touching, the contact algorithms' own rounding decides: a
// query box laid exactly on the road must answer as the contact test does.
constexpr btScalar kTouching = 1e-4f;

/// Core to core: two overlap when no further apart than their margins.
OverlapAnswer Within(btScalar coreDistance, btScalar margins) {
  const btScalar gap = coreDistance - margins;
  if (gap > kTouching) return OverlapAnswer::No;
  if (gap < -kTouching) return OverlapAnswer::Yes;
  return OverlapAnswer::Unsure;
}

/// The point of a box's core (its half extents less the margin) nearest to `p`.
btScalar PointToBox(const btVector3& p, const btBoxShape& box, const btTransform& pose) {
  btVector3 local = pose.invXform(p);
  const btVector3& half = box.getHalfExtentsWithoutMargin();
  btVector3 nearest = local;
  for (int i = 0; i < 3; ++i) nearest[i] = btMax(-half[i], btMin(half[i], local[i]));
  return (local - nearest).length();
}

btScalar PointToSegment(const btVector3& p, const btCapsuleShape& capsule,
                        const btTransform& pose) {
  btVector3 local = pose.invXform(p);
  const int axis = capsule.getUpAxis();
  const btScalar half = capsule.getHalfHeight();
  btVector3 nearest(0, 0, 0);
  nearest[axis] = btMax(-half, btMin(half, local[axis]));
  return (local - nearest).length();
}

/// A sphere's centre against any core: sphere, box or capsule.
OverlapAnswer SphereAgainst(const btSphereShape& sphere, const btVector3& centre,
                            const btCollisionShape& other, const btTransform& pose) {
  const btScalar r = sphere.getRadius();
  if (IsSphere(other)) {
    // Worked out as Bullet's sphere pair does, to the last bit.
    const auto& o = static_cast<const btSphereShape&>(other);
    return (centre - pose.getOrigin()).length() - (r + o.getRadius()) <= 0 ? OverlapAnswer::Yes
                                                                           : OverlapAnswer::No;
  }
  if (IsBox(other)) {
    const auto& box = static_cast<const btBoxShape&>(other);
    return Within(PointToBox(centre, box, pose), r + box.getMargin());
  }
  if (IsCapsule(other)) {
    const auto& capsule = static_cast<const btCapsuleShape&>(other);
    return Within(PointToSegment(centre, capsule, pose), r + capsule.getRadius());
  }
  return OverlapAnswer::Unsure;
}

/// Half the size of the box a box or capsule fills, margin and caps included.
btVector3 BoundingHalf(const btConvexShape& s) {
  if (IsBox(s)) return static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
  const auto& capsule = static_cast<const btCapsuleShape&>(s);
  btVector3 half(capsule.getRadius(), capsule.getRadius(), capsule.getRadius());
  half[capsule.getUpAxis()] += capsule.getHalfHeight();
  return half;
}

/// Whether the boxes the two shapes fill stand clearly apart along a face
/// normal of either. Most shapes a query's broadphase box finds do, and this
/// settles them without the distance search.
bool FacesApart(const btConvexShape& a, const btTransform& aPose, const btConvexShape& b,
                const btTransform& bPose) {
  const btVector3 ha = BoundingHalf(a);
  const btVector3 hb = BoundingHalf(b);
  const btMatrix3x3& ra = aPose.getBasis();
  const btMatrix3x3& rb = bPose.getBasis();
  const btVector3 d = bPose.getOrigin() - aPose.getOrigin();
  for (int i = 0; i < 3; ++i) {
    const btVector3 axisA = ra.getColumn(i);
    const btScalar reachB = hb[0] * btFabs(axisA.dot(rb.getColumn(0))) +
                            hb[1] * btFabs(axisA.dot(rb.getColumn(1))) +
                            hb[2] * btFabs(axisA.dot(rb.getColumn(2)));
    if (btFabs(axisA.dot(d)) - ha[i] - reachB > kTouching) return true;
    const btVector3 axisB = rb.getColumn(i);
    const btScalar reachA = ha[0] * btFabs(axisB.dot(ra.getColumn(0))) +
                            ha[1] * btFabs(axisB.dot(ra.getColumn(1))) +
                            ha[2] * btFabs(axisB.dot(ra.getColumn(2)));
    if (btFabs(axisB.dot(d)) - hb[i] - reachA > kTouching) return true;
  }
  return false;
}

/// Boxes and capsules: the distance between the cores by a GJK search.
OverlapAnswer ConvexCores(const btConvexShape& a, const btTransform& aPose, const btConvexShape& b,
                          const btTransform& bPose) {
  if (FacesApart(a, aPose, b, bPose)) return OverlapAnswer::No;
  btGjkEpaSolver2::sResults result;
  btVector3 guess = bPose.getOrigin() - aPose.getOrigin();
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  if (btGjkEpaSolver2::Distance(&a, aPose, &b, bPose, guess, result)) {
    return Within(result.distance, a.getMargin() + b.getMargin());
  }
  if (result.status == btGjkEpaSolver2::sResults::Penetrating) return OverlapAnswer::Yes;
  return OverlapAnswer::Unsure;
}

bool Known(const btCollisionShape& s) { return IsSphere(s) || IsBox(s) || IsCapsule(s); }

}  // namespace

OverlapAnswer TestOverlap(const btCollisionShape& a, const btTransform& aPose,
                          const btCollisionShape& b, const btTransform& bPose) {
  if (!Known(a) || !Known(b)) return OverlapAnswer::Unsure;
  if (IsSphere(a))
    return SphereAgainst(static_cast<const btSphereShape&>(a), aPose.getOrigin(), b, bPose);
  if (IsSphere(b))
    return SphereAgainst(static_cast<const btSphereShape&>(b), bPose.getOrigin(), a, aPose);
  return ConvexCores(static_cast<const btConvexShape&>(a), aPose,
                     static_cast<const btConvexShape&>(b), bPose);
}

}  // namespace platform
