/*
 * Fits an object with a box collider, a heavy body and a controller, which is added last.
 */
#include "platform/vehicle/city_bus.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

VehicleController* AddCityBus(GameObject& root) {
  auto* chassis = root.AddComponent<BoxCollider>();
  chassis->size = Vec3(2.5f, 3.0f, 12.0f);
  chassis->center = Vec3(0.0f, 1.9f, 0.2f);
  // A Rigidbody already on the object is kept and only has its mass set.
  auto* rb = root.GetComponent<Rigidbody>();
  if (!rb) rb = root.AddComponent<Rigidbody>();
  rb->mass = 12000.0f;
  return root.AddComponent<VehicleController>();
}

}  // namespace platform
