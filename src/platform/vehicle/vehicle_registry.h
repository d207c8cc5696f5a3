#pragma once
// The player's vehicle, camera and on-screen driving buttons, class-wide, for
// the game code that holds, releases and watches whatever the player drives.
#include "platform/core/ref.h"

namespace platform {

class OnScreenControls;
class VehicleCamera;
class VehicleController;

class VehicleRegistry {
 public:
  static inline Ref<VehicleController> activePlayerVehicle;
  static inline Ref<VehicleCamera> activePlayerCamera;
  /// The on-screen driving buttons of the scene (the last one enabled).
  static inline Ref<OnScreenControls> drivingButtons;

  /// Makes `vehicle` the player's: the player camera follows it and its camera
  /// settings apply. A vehicle registers itself when it is enabled.
  static void SetActivePlayerVehicle(VehicleController* vehicle);
  static void SetActivePlayerCamera(VehicleCamera* camera);
  /// Forgets the vehicle or camera if it is the active one.
  static void ReleasePlayerVehicle(const VehicleController* vehicle);
  static void ReleasePlayerCamera(const VehicleCamera* camera);
  static void Reset();
};

}  // namespace platform
