/*
 * Switches a list of rear-view objects on or off as one group, hiding them at start; empty
 * references in the list are skipped.
 */
#include "vehicle/rear_view_camera_controller.h"

namespace game {

void RearViewCameraController::Awake() { instance = this; }

void RearViewCameraController::Start() { hideRearViewCam(); }

void RearViewCameraController::showRearViewCam() { ShowAll(true); }

void RearViewCameraController::hideRearViewCam() { ShowAll(false); }

void RearViewCameraController::ShowAll(bool shown) {
  for (const auto& cam : allRearCams) {
    if (platform::GameObject* target = cam.get()) target->SetActive(shown);
  }
}

}  // namespace game
