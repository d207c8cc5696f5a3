#pragma once
// Which collision objects may form a pair: the layer table the game sets
// (Physics::IgnoreLayerCollision) and the world's contact rules, asked by
// Bullet's broadphase for whole objects and for the parts of a compound.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

#include "platform/physics/layers.h"
#include "platform/physics/physics_internal.h"

namespace platform {

/// What a collision object of the world stands for.
struct ObjectInfo {
  bool known = false;  // false: an object the game's packages added themselves
  BodySlot* body = nullptr;
  bool trigger = false;
  bool dynamic = false;  // a dynamic body itself
  int layerBits = 0;
};

[[nodiscard]] ObjectInfo Describe(const btCollisionObject* o);

/// The collider behind a collision object; `child` is the compound child index
/// for a body.
[[nodiscard]] ColliderSlot* ResolveSlot(const btCollisionObject* o, int child);

/// Which layers collide with which; every pair collides until told otherwise.
class LayerTable {
 public:
  LayerTable() { collides_.fill(~std::uint32_t{0}); }
  /// Out-of-range layers collide with everything.
  [[nodiscard]] bool Collide(int a, int b) const;
  /// Whether any layer of `aBits` collides with any of `bBits`.
  [[nodiscard]] bool BitsCollide(int aBits, int bBits) const;
  /// Both ways; the layers must be in range.
  void Set(int a, int b, bool collide);

 private:
  std::array<std::uint32_t, Layers::kCount> collides_{};
};

/// The broadphase's pair filter. Rules: two colliders without a body never
/// pair, nor two parts of one figure (one body, or bodies on objects below one
/// another, like a walker's limbs and the walker); a trigger riding a kinematic
/// body never pairs with a static solid collider (the road under a walker's
/// limbs or a car's volume); two solid colliders pair only when one is
/// dynamic; and their layers must collide. Bullet asks on every overlap of
/// boxes, so the answer is quick. While it lives, the parts of
/// compounds are filtered by layer as well.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerTable& layers);
  ~PairFilter() override;
  PairFilter(const PairFilter&) = delete;
  PairFilter& operator=(const PairFilter&) = delete;

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const LayerTable& layers_;
};

}  // namespace platform
