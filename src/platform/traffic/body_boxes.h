#pragma once
// The boxes the physics world keeps round the bodies a car's look ahead may
// report this step (those its query would test at all), gathered once a step,
// so that a car with none of them in reach asks the physics nothing. A box is
// the broadphase's own, which holds the body's shapes, so a car that skips
// its query would have been told of no body anyway.
#include <cstddef>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class PhysicsWorld;

class BodyBoxes {
 public:
  /// Gathers the boxes of the bodies on `layerMask` (no triggers, no static
  /// colliders) as a query made now would see them: the world takes in the
  /// game's changes first, as it does for a query.
  void Build(PhysicsWorld& world, int layerMask);
  /// Whether any gathered box may overlap the box of `halfExtents` turned by
  /// `rotation` about `centre`, grown by `slack` on every side: false only
  /// when each is wholly beyond the grown box's world-aligned box or one of its sides.
  [[nodiscard]] bool AnyOverlap(const Vec3& centre, const Vec3& halfExtents, const Quat& rotation,
                                float slack) const;
  /// Whether the box the world keeps round some body with a solid part on
  /// `layerMask` lies wholly inside the sphere about `centre`: an overlap query
  /// of that sphere is then sure to report the body, so a caller that only asks
  /// whether anything is there has its answer. False says nothing. The world
  /// takes in the game's changes first, as it does for a query.
  [[nodiscard]] static bool AnyInside(PhysicsWorld& world, const Vec3& centre, float radius,
                                      int layerMask);

 private:
  struct Box {
    Vec3 min;
    Vec3 max;
  };
  /// Puts `order_` in the order of the gathered boxes' smallest x.
  void SortOrder();

  std::vector<Box> gathered_;       // in the order of the world's bodies
  std::vector<std::size_t> order_;  // indexes into gathered_, by smallest x
  std::vector<Box> boxes_;          // by their smallest x
  float widest_ = 0.0f;             // the largest extent along x of any box
};

}  // namespace platform
