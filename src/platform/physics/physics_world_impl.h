#pragma once
// The inside of PhysicsWorld, by concern:
//   body_sync.cpp      bodies: mass, gravity, compounds of their colliders, poses both ways
//   collider_sync.cpp  colliders: standalone objects and triggers, the sync before each step
//   contact_gather.cpp the step's touching pairs, read from Bullet's manifolds
//   physics_world.cpp  the public face: the step, queries, settings, registration
// with the pair filter, contact table, dispatch and queries in files of their own.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/contact_dispatch.h"
#include "platform/physics/contact_table.h"
#include "platform/physics/pair_filter.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/step_world.h"

namespace platform {

struct PhysicsWorld::Impl {
  struct Listener {
    int id;
    std::function<void(float)> fn;
  };

  PhysicsWorld* owner;
  LayerTable layers;
  PairFilter filter{layers};
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<StepWorld> world;

  bool filtersChanged = false;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  bool pending = false;
  bool figuresDirty = true;  // bodies came, went or moved to another parent
  ContactTable contacts;
  ContactDispatch dispatch;
  std::vector<Listener> listeners;
  int nextListener = 1;
  // Shapes a compound may still point at until the sync that replaces it ends.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
  // Moved objects Bullet boxes again itself at the start of the step (the
  // awake ones: the triggers of bodies); a query that sees triggers boxes them first.
  std::vector<btCollisionObject*> staleAabbs;

  explicit Impl(PhysicsWorld* w);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // ---- bodies (body_sync.cpp)
  BodySlot* ResolveBody(const Collider& c) const;
  void ApplyGravity(BodySlot& b);
  void UpdateMass(BodySlot& b);
  /// A kinematic body without a solid part has nothing to collide with: it
  /// stays out of Bullet's world (a walking figure's limbs), its triggers
  /// following it all the same.
  static bool WantsWorld(const BodySlot& b);
  void AddBody(BodySlot& b);
  void RemoveBody(BodySlot& b);
  void PlaceBody(BodySlot& b, bool sweep);
  void RebuildCompound(BodySlot& b);
  void ApplyProps(BodySlot& b);
  void SyncBodyPose(BodySlot& b);
  /// Finds every body's figure again; pairs already formed are judged again
  /// when one changed.
  void UpdateFigures();
  void WriteBack();
  void DropBody(Rigidbody& rb);

  // ---- colliders and the sync (collider_sync.cpp)
  void Detach(ColliderSlot& s);
  void PlaceStandalone(ColliderSlot& s);
  /// Brings the broadphase boxes of objects moved since the step up to date.
  void FlushAabbs();
  /// What a query must see first: the game's changes, and the moved triggers'
  /// boxes if it can hit triggers (only triggers wait for the step's boxing).
  void PrepareQuery(QueryTriggerInteraction triggers);
  void Rebuild(ColliderSlot& s);
  void CheckCollider(ColliderSlot& s, bool poses);
  /// Pushes changed colliders and bodies (and, with `poses`, moved transforms) into the world.
  void Sync(bool poses);
  void Refilter();
  void RemoveColliderSlot(ColliderSlot& s);
  void DropCollider(Collider& c, bool notify);

  // ---- contacts (contact_gather.cpp)
  Vec3 VelocityAt(const Collider& c, const Vec3& p) const;
  std::vector<Touch> GatherTouches() const;
};

}  // namespace platform
