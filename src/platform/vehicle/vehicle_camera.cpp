/*
 * Places the camera at the end of a frame: LateUpdate first catches up with a changed mode through
 * Apply, then Follow poses the camera from the target. Enabling, a new target and a mode change
 * all raise snap_, which makes the next third-person step jump instead of glide.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace platform {

void VehicleCamera::Awake() { applied_ = cameraMode; }

void VehicleCamera::OnEnable() {
  snap_ = true;
  VehicleRegistry::SetActivePlayerCamera(this);
}

void VehicleCamera::OnDisable() { VehicleRegistry::ReleasePlayerCamera(this); }

void VehicleCamera::ChangeCamera() {
  switch (cameraMode) {
    case CameraMode::FirstPerson:
      cameraMode = CameraMode::ThirdPerson;
      break;
    case CameraMode::ThirdPerson:
      cameraMode = CameraMode::TopDown;
      break;
    case CameraMode::TopDown:
      cameraMode = CameraMode::FirstPerson;
      break;
  }
  Apply();
}

void VehicleCamera::SetTarget(Transform* t) {
  // Setting the same target again keeps the smoothing going; another one would otherwise make the
  // camera sweep across the map.
  if (target.get() != t) snap_ = true;
  target = t;
}

void VehicleCamera::SetTarget(VehicleController& vehicle) { SetTarget(&vehicle.transform()); }

void VehicleCamera::Apply() {
  applied_ = cameraMode;
  snap_ = true;
  OnCameraModeChanged(applied_);
  onModeChanged.Invoke();
}

void VehicleCamera::LateUpdate() {
  if (cameraMode != applied_) Apply();
  Follow(snap_);
  snap_ = false;
}

void VehicleCamera::Follow(bool snap) {
  Transform* t = target.get();
  if (!t) return;
  Transform& self = transform();
  Vec3 pos = t->position();
  switch (applied_) {
    case CameraMode::FirstPerson:
      self.SetPositionAndRotation(t->TransformPoint(firstPersonOffset), t->rotation());
      return;
    case CameraMode::TopDown: {
      Vec3 ahead = ProjectOnPlane(t->forward(), kUp);
      // A target pointing straight up or down has no horizontal heading, so the world's forward
      // stands in.
      if (glm::length(ahead) < 1e-4f) ahead = kForward;
      self.SetPositionAndRotation(pos + kUp * topDownHeight, LookRotation(kDown, ahead));
      return;
    }
    case CameraMode::ThirdPerson: {
      Vec3 back = ProjectOnPlane(t->forward(), kUp);
      back = glm::length(back) < 1e-4f ? kForward : glm::normalize(back);
      float scale = std::clamp(distanceScale, 0.25f, 4.0f);
      Vec3 wanted = pos - back * (distance * scale) + kUp * (height * scale);
      // The exponential keeps the catch-up independent of frame rate and free of overshoot: at
      // followSpeed 5 and 0.02 s, k is about 0.095.
      float k = snap ? 1.0f : 1.0f - std::exp(-followSpeed * Time::deltaTime);
      Vec3 at = Lerp(self.position(), wanted, k);
      // Aimed from the smoothed place, so the target stays centred while the camera lags.
      self.SetPositionAndRotation(at, LookRotation(pos + kUp * lookHeight - at));
      return;
    }
  }
}

}  // namespace platform
