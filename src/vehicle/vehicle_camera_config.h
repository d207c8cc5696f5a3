#pragma once
// A vehicle's camera settings with the game's additions: wipers, the cab
// interior shown from the driver's seat, and a collision flag.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_camera_config_base.h"

namespace game {

/// Per-vehicle camera settings, wipers and the interior/exterior switch.
class VehicleCameraConfig : public platform::VehicleCameraConfigBase {
 public:
  /// The cab interior shown in the first-person view.
  platform::Ref<platform::GameObject> interiorDashboard;
  /// The outer body, hidden in the first-person view.
  platform::Ref<platform::GameObject> exterior;
  platform::Ref<platform::GameObject> dashboardSteering;
  platform::Ref<platform::GameObject> ExternalSteering;
  /// The wiper blades; an enabled animator sweeps.
  std::vector<platform::Ref<platform::Animator>> Wipers;
  bool controlCollission = false;

  /// Wipers on clear the screen rain drops; off brings them back while it rains.
  void TurnOnWipers(bool active);
  /// The interior for the first-person view (`active`), the exterior otherwise.
  void Dashboard(bool active);
  void ResetCol();

  /// Also hooks the camera, so every change of its mode switches the player's cab view.
  void Apply(platform::VehicleCamera& camera) override;

  /// What the player camera does after every change of mode: the player's vehicle
  /// shows its interior and turns its dashboard steering wheel in the first-person
  /// view, and its exterior and outer steering wheel in every other.
  static void OnPlayerCameraModeChanged(const platform::VehicleCamera& camera);
  /// The player's vehicle: the driving school's bus in mode 2, else the career
  /// gameplay controller's vehicle. Null when there is none.
  static platform::GameObject* PlayerVehicle();
  /// The camera configuration of PlayerVehicle(), or null.
  static VehicleCameraConfig* PlayerConfig();

 private:
  /// The camera whose mode changes are hooked, and the listener's id there.
  static inline platform::Ref<platform::VehicleCamera> hookedCamera_;
  static inline int hookId_ = 0;
};

}  // namespace game
