/*
 * Hands a vehicle's camera distance and height to the active player camera when enabled, measuring
 * them first from the solid, enabled colliders if asked.
 */
#include "platform/vehicle/vehicle_camera_config_base.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_registry.h"

namespace platform {

void VehicleCameraConfigBase::Apply(VehicleCamera& camera) {
  if (automatic) {
    Bounds all;
    bool any = false;
    for (Collider* c : GetComponentsInChildren<Collider>()) {
      if (c->isTrigger || !c->isActiveAndEnabled()) continue;
      if (any) {
        all.Encapsulate(c->bounds());
      } else {
        all = c->bounds();
        any = true;
      }
    }
    if (any) {
      Vec3 size = all.size;
      // The longer horizontal side sets the distance: a box 2.5 x 3 x 12 m gives 15.2 m back and
      // 3.6 m up.
      distance = std::max(size.x, size.z) * 1.1f + 2.0f;
      height = size.y * 1.2f;
    }
  }
  camera.distance = distance;
  camera.height = height;
}

void VehicleCameraConfigBase::OnEnable() {
  if (VehicleCamera* camera = VehicleRegistry::activePlayerCamera.get()) Apply(*camera);
}

}  // namespace platform
