/*
 * Sets up a second camera that renders into a texture registered under a name, and a HUD image
 * that shows the texture by that same name. The camera object and the image sit together in the
 * controller's list, and a HUD button asks the controller to show or hide them. The HUD must be
 * built first, because the image and button hang under its panel and join the layout component on
 * its canvas.
 */
#include "scenes/career_rear_view.h"

#include <memory>

#include "platform/present/camera.h"
#include "platform/present/material.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_canvas.h"
#include "platform/present/ui/ui_raw_image.h"
#include "scenes/driving_hud_layout.h"
#include "scenes/ui_kit.h"
#include "scenes/ui_layout.h"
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
  // The picture is drawn at the size of its display.
  const UiPlace& screen = HudLayout().Of("RearViewDisplay");
  camera->targetTexture = std::make_shared<platform::RenderTexture>(
      kRearViewTexture, static_cast<int>(screen.size.x), static_cast<int>(screen.size.y));
  cameraObject->AddComponent<RearViewFollow>();

  // The display reads like a mirror strip under the clock.
  platform::GameObject* display =
      ui::Element("RearViewDisplay", gamePlayPanel, screen.at, screen.size);
  auto* image = display->AddComponent<platform::RawImage>();
  image->texture = kRearViewTexture;
  // The rectangle starts at u = 1 with width -1, so the left edge of the display samples u = 1 and
  // the right edge u = 0.
  image->uvRect = {1.0f, 0.0f, -1.0f, 1.0f};  // mirrored, as a driver sees it
  image->raycastTarget = false;

  controller->allRearCams = {cameraObject, display};

  platform::Button* toggle =
      ui::MakeButton("RearViewButton", gamePlayPanel, HudLayout().Of("RearViewButton").at,
                     HudLayout().Of("RearViewButton").size, "Rear");
  // The HUD's layout places them with the rest of the HUD.
  if (platform::Canvas* canvas = platform::Canvas::RootCanvasOf(*gamePlayPanel)) {
    // Without a layout component on the canvas, the display and button simply keep the places
    // given above.
    if (auto* layout = canvas->GetComponent<DrivingHudLayout>()) {
      layout->Take(display);
      layout->Take(&toggle->gameObject());
    }
  }
  platform::Ref<platform::GameObject> shown = display;
  platform::Ref<RearViewCameraController> rear = controller;
  toggle->onClick.AddListener([shown, rear] {
    if (!rear || !shown) return;
    // The display's own active state decides the direction, so no separate flag can drift from
    // what is on screen.
    if (shown->activeSelf()) {
      rear->hideRearViewCam();
    } else {
      rear->showRearViewCam();
    }
  });
}

}  // namespace game::scenes
