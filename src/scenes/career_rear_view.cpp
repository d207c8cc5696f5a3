#include "scenes/career_rear_view.h"

#include <memory>

#include "career/game_controller.h"
#include "platform/physics/collider.h"
#include "platform/present/camera.h"
#include "platform/present/material.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_raw_image.h"
#include "scenes/career_hud.h"
#include "vehicle/rear_view_camera_controller.h"

namespace game::scenes {
using platform::Vec3;

void RearViewFollow::LateUpdate() {
  platform::GameObject* player = GameController::playerRef.get();
  if (!player) return;
  platform::Transform& bus = player->transform();
  // The back of the bus is half its chassis behind the centre.
  float halfLength = 6.0f;
  if (auto* chassis = player->GetComponent<platform::BoxCollider>()) {
    halfLength = chassis->size.z * 0.5f - chassis->center.z;
  }
  Vec3 back = -bus.forward();
  transform().SetPosition(bus.position() + bus.up() * height + back * (halfLength + 0.2f));
  transform().SetRotation(platform::LookRotation(back, platform::kUp) *
                          platform::Euler(pitchDown, 0.0f, 0.0f));
}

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
