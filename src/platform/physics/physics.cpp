/*
 * A static front to the physical world that keeps no state of its own. Each call looks up the
 * engine's PhysicsWorld system and forwards its arguments unchanged, so layer masks, trigger
 * handling and the optional hit pointer are dealt with there. The defaults for those arguments
 * come from the class declaration, not from here.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {
// Looked up on every call rather than cached, so no reference is held between calls. The engine
// must be able to supply the system before any of the functions below is used.
PhysicsWorld& World() { return Engine::Get().GetSystem<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit* hit, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return World().GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(const Vec3& g) { World().SetGravity(g); }

void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace platform
