#pragma once
// Yes-or-no overlap tests of a query's shape against a collider's, on the
// Bullet shapes and poses the world holds. The geometry is the contact
// algorithms' own: every shape is a core (a sphere's centre, a capsule's
// segment, a box shrunk by its margin) grown by its margin, and two shapes
// overlap when their cores are no further apart than the two margins. So a
// query answers as a full contact test would, without working out contact
// points, which an overlap query never reads.
#include <btBulletDynamicsCommon.h>

namespace platform {

enum class OverlapAnswer {
  No,
  Yes,
  /// The shapes are of a kind these tests do not know, or the distance search
  /// found no answer: ask the contact algorithms.
  Unsure,
};

[[nodiscard]] OverlapAnswer TestOverlap(const btCollisionShape& a, const btTransform& aPose,
                                        const btCollisionShape& b, const btTransform& bPose);

}  // namespace platform
