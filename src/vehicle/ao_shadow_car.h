#pragma once
// The soft blob shadow under a vehicle, shown only while the vehicle stands on
// something.
#include "platform/core/platform.h"
#include "platform/present/renderer.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

/// Shows the blob shadow while a right-hand wheel touches the ground.
class AOShadowCar : public platform::Behaviour {
 public:
  platform::Ref<platform::VehicleController> car;
  platform::Ref<platform::Renderer> shadowRend;

  void Update() override;

  /// Whether the front-right or the rear-right wheel of `vehicle` is on the ground.
  static bool RightWheelGrounded(const platform::VehicleController& vehicle);
};

}  // namespace game
