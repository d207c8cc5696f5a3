#pragma once
// A vehicle's own settings for the player camera, applied to the registry's
// camera whenever the component is enabled. The game derives its
// VehicleCameraConfig from this and may extend Apply; a derived OnEnable must
// call this one.
#include "platform/core/component.h"

namespace platform {

class VehicleCamera;

class VehicleCameraConfigBase : public Behaviour {
 public:
  float distance = 14.0f;
  float height = 4.0f;
  /// Take distance and height from the size of the vehicle's colliders instead.
  bool automatic = false;

  /// Gives the camera this vehicle's distance and height.
  virtual void Apply(VehicleCamera& camera);
  void OnEnable() override;
};

}  // namespace platform
