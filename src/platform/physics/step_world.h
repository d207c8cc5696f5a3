#pragma once
// The Bullet dynamics world the physics layer steps. At the start of a step
// Bullet boxes every awake object again. A held object (a kinematic body, a
// body's trigger) is awake all the time, yet most stand still most steps (a
// parked car, a tree): boxing them again costs the shape's bounds and a
// broadphase update each, and keeps their proxies among the moving ones, whose
// pair search is the dearer. So a held object is boxed only when its pose or
// shape changed since its box was made. Likewise a held body's velocity, which
// Bullet works out from its last two poses every step, is worked out again only
// when it can come out otherwise.
#include <btBulletDynamicsCommon.h>

namespace platform {

class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
  /// Boxes `o` now (a query must see where it is before the step).
  void Box(btCollisionObject& o);

 private:
  /// A held object whose box is as its pose and shape are.
  static bool Unmoved(const btCollisionObject& o);
  /// Works out a held body's velocity unless the last time gave the same.
  void SaveHeld(btRigidBody& body, btScalar timeStep, bool sameStep);

  btScalar lastStep_ = 0;
};

}  // namespace platform
