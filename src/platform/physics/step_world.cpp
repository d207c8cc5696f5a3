#include "platform/physics/step_world.h"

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

}  // namespace platform
