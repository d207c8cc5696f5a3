#pragma once
// The world's records of its colliders and bodies. Engine layer only: game
// code reaches the world through the components and Physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/pose_watch.h"

namespace platform {

class GameObject;
class Rigidbody;

/// The lightest body the world simulates; lighter masses are raised to it.
inline constexpr float kMinMass = 1e-4f;

/// btCollisionObject user index: what its user pointer points at.
inline constexpr int kBodyObject = 1;
inline constexpr int kColliderObject = 2;

struct BodySlot;

struct ColliderSlot {
  Collider* collider = nullptr;
  // The collider's object and transform, which never change: the sync checks
  // every collider each step and goes to them straight.
  const GameObject* owner = nullptr;
  Transform* transform = nullptr;
  std::size_t index = 0;  // in the world's list
  BodySlot* body = nullptr;
  bool member = false;  // a solid part of the body's compound
  int childIndex = -1;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers of bodies
  bool inWorld = false;
  bool dirty = true;
  ShapeDesc desc;
  bool trigger = false;
  int layer = 0;
  PoseWatch watch;
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // the body's, which never changes
  std::size_t index = 0;
  // The outermost body of the object tree this one is in (itself at the top):
  // bodies of one figure, like a walker and its limbs, never pair.
  const BodySlot* figure = this;
  bool figureFound = false;  // until the first sync after it joined
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> members;
  std::vector<ColliderSlot*> triggers;
  PoseWatch watch;
  bool inWorld = false;
  bool shapeDirty = true;
  bool kinematic = false;
  bool gravity = true;
  float mass = 1.0f;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  float dampingStep = 0.0f;
  unsigned constraints = ~0u;
  float sleepThreshold = -1.0f;
  Vec3 com{0.0f};  // object space
  int layerBits = 0;
  bool sweepMove = false;    // the next pose change came through MovePosition/MoveRotation
  bool placeOnJoin = false;  // moved while out of the world: placed when it joins
  // A held body's last velocity save (StepWorld): Bullet's update revision of
  // the body then, and whether its pose had not changed since the save before.
  int savedRevision = -1;
  bool savedStill = false;
  Vec3 preVelocity{0.0f};
  Vec3 preAngular{0.0f};
};

}  // namespace platform
