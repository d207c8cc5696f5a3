#include "platform/physics/step_world.h"

#include "platform/physics/physics_internal.h"

namespace platform {
namespace {
// Bullet counts every change of an object's pose or shape in its update
// revision; the revision its box was made at is kept in user index 3.
void NoteBoxed(btCollisionObject& o) { o.setUserIndex3(o.getUpdateRevisionInternal()); }
}  // namespace

bool StepWorld::Unmoved(const btCollisionObject& o) {
  // Only held objects: Bullet moves dynamic bodies itself, and a dynamic
  // body's box also spans its motion over the step.
  return o.isStaticOrKinematicObject() && o.getUserIndex3() == o.getUpdateRevisionInternal();
}

void StepWorld::Box(btCollisionObject& o) {
  updateSingleAabb(&o);
  NoteBoxed(o);
}

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject& o = *m_collisionObjects[i];
    // As Bullet's own: sleeping objects keep their boxes.
    if (!o.isActive() || Unmoved(o)) continue;
    Box(o);
  }
}

void StepWorld::SaveHeld(btRigidBody& body, btScalar timeStep, bool sameStep) {
  auto* slot =
      body.getUserIndex() == kBodyObject ? static_cast<BodySlot*>(body.getUserPointer()) : nullptr;
  if (!slot || body.getMotionState()) {
    body.saveKinematicState(timeStep);
    return;
  }
  // The velocity comes from the pose at the last save and the pose now. When
  // neither changed since a save that already had the same two, the same
  // velocity would come out again.
  int revision = body.getUpdateRevisionInternal();
  bool still = revision == slot->savedRevision;
  if (still && slot->savedStill && sameStep) return;
  body.saveKinematicState(timeStep);
  slot->savedRevision = revision;
  slot->savedStill = still;
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  bool sameStep = timeStep == lastStep_;
  lastStep_ = timeStep;
  // As Bullet's own: awake held bodies only. Every held body is among the
  // non-static ones, so the colliders standing alone are not gone through.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    SaveHeld(*body, timeStep, sameStep);
  }
}

}  // namespace platform
