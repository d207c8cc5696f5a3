#pragma once
// A vehicle's camera settings with the game's additions: wipers, the cab
// interior shown from the driver's seat, and a collision flag.
#include <optional>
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
  /// The driver's eye in the vehicle's own axes, given to the player camera's first-person
  /// view when the vehicle becomes the player's; empty keeps the camera's own.
  std::optional<platform::Vec3> seat;
  /// What else the wipers switch (the weather's drops on the screen); the template builder wires
  /// it.
  platform::Event<bool> onWipersTurned;

  /// The HUD's dashboard display, hidden while the cab's own dashboard shows. Class-wide, set
  /// by the mode whose HUD has one (the career); empty elsewhere.
  static inline platform::Ref<platform::GameObject> hudDashboard;

  /// Sweeps the blades or stops them, and tells onWipersTurned.
  void TurnOnWipers(bool active);
  /// The interior for the first-person view (`active`), the exterior otherwise; the HUD's
  /// dashboard display the other way round.
  void Dashboard(bool active);
  void ResetCol();

  /// Also hooks the camera, so every change of its mode switches the player's cab view.
  void Apply(platform::VehicleCamera& camera) override;

  /// What the player camera does after every change of mode: the player's vehicle
  /// shows its interior and turns its dashboard steering wheel in the first-person
  /// view, and its exterior and outer steering wheel in every other.
  static void OnPlayerCameraModeChanged(const platform::VehicleCamera& camera);
  /// The player's vehicle, whichever mode put it in the player's hands (the
  /// vehicle registry's active one). Null when there is none.
  static platform::GameObject* PlayerVehicle();
  /// The camera configuration of PlayerVehicle(), or null.
  static VehicleCameraConfig* PlayerConfig();

 private:
  /// The camera whose mode changes are hooked, and the listener's id there.
  static inline platform::Ref<platform::VehicleCamera> hookedCamera_;
  static inline int hookId_ = 0;
};

}  // namespace game
