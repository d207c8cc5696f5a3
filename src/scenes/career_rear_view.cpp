#include "scenes/career_rear_view.h"

#include <memory>

#include "platform/present/camera.h"
#include "platform/present/material.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_raw_image.h"
#include "scenes/ui_kit.h"
#include "vehicle/rear_view_camera_controller.h"
#include "vehicle/rear_view_follow.h"

namespace game::scenes {

void BuildCareerRearView(platform::GameObject* gamePlayPanel) {
  platform::GameObject* root = platform::CreateGameObject("RearView");
  auto* controller = root->AddComponent<RearViewCameraController>();

  platform::GameObject* cameraObject =
      platform::CreateGameObject("RearViewCamera", &root->transform());
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 50.0f;
  camera->depth = -1.0f;
  camera->targetTexture = std::make_shared<platform::RenderTexture>(kRearViewTexture, 384, 144);
  cameraObject->AddComponent<RearViewFollow>();

  // The display reads like a mirror strip under the clock.
  platform::GameObject* display =
      ui::Element("RearViewDisplay", gamePlayPanel, {0, 196}, {384, 144});
  auto* image = display->AddComponent<platform::RawImage>();
  image->texture = kRearViewTexture;
  image->uvRect = {1.0f, 0.0f, -1.0f, 1.0f};  // mirrored, as a driver sees it
  image->raycastTarget = false;

  controller->allRearCams = {cameraObject, display};

  platform::Button* toggle =
      ui::MakeButton("RearViewButton", gamePlayPanel, {470, 310}, {120, 60}, "Rear");
  platform::Ref<platform::GameObject> shown = display;
  platform::Ref<RearViewCameraController> rear = controller;
  toggle->onClick.AddListener([shown, rear] {
    if (!rear || !shown) return;
    if (shown->activeSelf()) {
      rear->hideRearViewCam();
    } else {
      rear->showRearViewCam();
    }
  });
}

}  // namespace game::scenes
