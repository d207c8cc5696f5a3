#pragma once
// The physical world: a Bullet dynamics world stepped once per fixed step.
// Each step: push moved transforms and changed colliders and bodies into the
// world, let the pre-step listeners act (vehicle wheels), step by dt, copy the
// bodies' poses back to their transforms, then compare the touching collider
// pairs with the step before and send Enter, Stay and Exit.
//
// Contact rules a player can rely on:
// - Two colliders without a body never touch, nor two of one figure (one body,
//   or bodies on objects below one another: a walker's limbs and the walker).
//   A trigger touches anything with a body on one side (dynamic or kinematic),
//   except that a trigger riding a kinematic body never touches a static solid
//   collider (the road under a walker's limbs or a traffic car's volume); two
//   solid colliders report a collision only when at least one belongs to a
//   dynamic body.
// - Only behaviours whose class overrides a contact hook hear it.
// - Events go to the behaviours of the collider's object and, if different, of
//   its body's object. Within a step all Exits go first, then Enters, then
//   Stays, each in the order of the colliders' creation.
// - Disabling or destroying a collider, or deactivating its object, sends Exit
//   to both sides at once (the side that is going away only if still live).
// - Contacts are dispatched from a snapshot: destroying or disabling anything in
//   a callback is safe, and pairs whose collider went away are skipped.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  void SceneUnloading(Scene& scene) override;

  void IgnoreLayerCollision(int a, int b, bool ignore);
  [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const;
  [[nodiscard]] bool LayersCollide(int a, int b) const;
  [[nodiscard]] Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  /// Physics::Raycast; `ignore` leaves one body (and its triggers) out, as a
  /// vehicle's wheels must.
  [[nodiscard]] bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                             int layerMask, RaycastHit* hit, QueryTriggerInteraction triggers,
                             const Rigidbody* ignore = nullptr);
  [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers);
  [[nodiscard]] std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                     int layerMask,
                                                     QueryTriggerInteraction triggers);
  /// Physics::OverlapBox; with `bodiesOnly` static colliders are left out
  /// before their shapes are tested (the road under a car's look ahead).
  [[nodiscard]] std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                  const Quat& orientation, int layerMask,
                                                  QueryTriggerInteraction triggers,
                                                  bool bodiesOnly = false);
  void SyncTransforms();

  /// `fn(dt)` runs every fixed step after transforms are pushed into the world
  /// and before it steps. Returns an id for RemovePreStepListener.
  int AddPreStepListener(std::function<void(float)> fn);
  void RemovePreStepListener(int id);

  /// The Bullet world, for engine-layer packages.
  btDiscreteDynamicsWorld& bullet();
  std::size_t bodyCount() const;
  std::size_t colliderCount() const;
  /// Collider pairs touching after the last step.
  std::size_t touchingPairCount() const;

  // ---- used by the components ----
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  /// Forgets a component whose memory goes without OnDisable (shutdown); no events.
  void Forget(Collider& c);
  void Forget(Rigidbody& rb);
  /// Something changed that queries must see before the next step.
  void MarkPending();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
