#pragma once
// The player's camera: follows a target from the driver's seat, from behind
// and above, or from straight above.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class VehicleController;

class VehicleCamera : public Behaviour {
 public:
  enum class CameraMode { FirstPerson, ThirdPerson, TopDown };

  Ref<Transform> target;
  /// A direct write takes effect at the next LateUpdate (hook included).
  CameraMode cameraMode = CameraMode::ThirdPerson;
  /// Third person: metres behind the target and above it.
  float distance = 14.0f;
  float height = 4.0f;
  /// The player's camera-distance setting: the third-person view keeps its angle and sits this
  /// many times its distance and height away (1: as the vehicle sets them).
  static inline float distanceScale = 1.0f;
  /// The point looked at, above the target's origin.
  float lookHeight = 1.6f;
  /// How quickly the third-person view catches up, per second.
  float followSpeed = 5.0f;
  /// The driver's eyes in the target's space (the bus is driven from the left).
  Vec3 firstPersonOffset{-0.7f, 2.4f, 5.3f};
  float topDownHeight = 45.0f;
  /// The registry's player camera follows whichever vehicle becomes the player's.
  bool followPlayerVehicle = true;
  /// Runs after every change of mode, after OnCameraModeChanged.
  EventList onModeChanged;

  /// Cycles to the next mode (first person → third person → top down → first person).
  void ChangeCamera();
  void SetTarget(Transform* t);
  void SetTarget(VehicleController& vehicle);
  /// The mode the camera is showing (a written `cameraMode` shows from the next LateUpdate).
  CameraMode appliedMode() const { return applied_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  /// The game's hook after every change of mode.
  virtual void OnCameraModeChanged(CameraMode /*mode*/) {}

 private:
  void Apply();
  void Follow(bool snap);
  CameraMode applied_ = CameraMode::ThirdPerson;
  bool snap_ = true;
};

}  // namespace platform
