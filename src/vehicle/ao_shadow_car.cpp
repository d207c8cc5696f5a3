#include "vehicle/ao_shadow_car.h"

#include <vector>

namespace game {

bool AOShadowCar::RightWheelGrounded(const platform::VehicleController& vehicle) {
  // The package lists wheels in no promised order, so the right-hand front and
  // rear wheels are found by where they sit on the vehicle.
  const platform::Transform& body = vehicle.transform();
  const std::vector<platform::Wheel>& wheels = vehicle.wheels();
  const platform::Wheel* frontRight = nullptr;
  const platform::Wheel* rearRight = nullptr;
  float frontZ = 0.0f;
  float rearZ = 0.0f;
  for (const platform::Wheel& wheel : wheels) {
    const platform::Vec3 local = body.InverseTransformPoint(wheel.position);
    if (local.x <= 0.0f) continue;
    if (!frontRight || local.z > frontZ) {
      frontRight = &wheel;
      frontZ = local.z;
    }
    if (!rearRight || local.z < rearZ) {
      rearRight = &wheel;
      rearZ = local.z;
    }
  }
  return (frontRight && frontRight->isGrounded) || (rearRight && rearRight->isGrounded);
}

void AOShadowCar::Update() {
  platform::VehicleController* vehicle = car.get();
  platform::Renderer* shadow = shadowRend.get();
  if (!vehicle || !shadow) return;
  shadow->SetEnabled(RightWheelGrounded(*vehicle));
}

}  // namespace game
