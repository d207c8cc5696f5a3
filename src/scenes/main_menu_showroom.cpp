#include "scenes/main_menu_showroom.h"

#include <string>
#include <vector>

#include "menu/bus_movement_controller.h"
#include "menu/lerp_color.h"
#include "menu/main_menu_controller.h"
#include "platform/core/platform.h"
#include "platform/present/camera_blender.h"
#include "platform/present/light.h"
#include "scenes/bus_templates.h"
#include "scenes/scene_kit.h"

namespace game::scenes {

using platform::GameObject;
using platform::Transform;
using platform::Vec3;

namespace {

/// Where a bus enters the showroom and where it stops: it drives in forwards along +Z.
constexpr Vec3 kStart{0.0f, 0.0f, -26.0f};
constexpr Vec3 kMiddle{0.0f, 0.0f, 0.0f};

}  // namespace

GameObject* BuildShowroom(mainMenuController& menu, BusMovementController& mover) {
  GameObject* showroom = platform::CreateGameObject("Showroom");
  Transform& t = showroom->transform();
  MakeBox("Floor", &t, Vec3{0.0f, -0.05f, -8.0f}, Vec3{60.0f, 0.1f, 60.0f},
          CachedMaterial(Hex(0x39414d)));
  MakeCylinder("Turntable", &t, Vec3{0.0f, 0.0f, 0.0f}, 8.0f, 0.04f, CachedMaterial(Hex(0x5b6675)));
  // A lamp band round the turntable's edge that pulses amber and white (its own material, as
  // the pulse changes its colour every frame).
  GameObject* band =
      MakeCylinder("LampBand", &t, Vec3{0.0f, 0.0f, 0.0f}, 8.25f, 0.03f,
                   MakeMaterial("ShowroomLampBand", Hex(0xffb020), platform::ShaderKind::Unlit));
  auto* pulse = band->AddComponent<LerPColor>();
  pulse->colorStart = Hex(0xffa31a);
  pulse->colorEnd = Hex(0xfff4dc);
  pulse->duration = 0.6f;
  GameObject* sun = platform::CreateGameObject("Light", &t);
  sun->transform().SetLocalRotation(glm::angleAxis(glm::radians(50.0f), Vec3{1.0f, 0.3f, 0.0f}));
  sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;

  GameObject* start = platform::CreateGameObject("StartPoint", &t);
  start->transform().SetLocalPosition(kStart);
  GameObject* middle = platform::CreateGameObject("MiddlePoint", &t);
  middle->transform().SetLocalPosition(kMiddle);
  mover.startPoint = &start->transform();
  mover.middlePoint = &middle->transform();

  GameObject* camera = platform::CreateGameObject("ShowroomCamera", &t);
  auto* virtualCamera = camera->AddComponent<platform::VirtualCamera>();
  virtualCamera->offsetInWorldSpace = true;
  // A three-quarter view of the bus's front and door side, from a little above.
  virtualCamera->followOffset = Vec3{11.0f, 3.6f, 10.0f};
  virtualCamera->lookAtOffset = Vec3{0.0f, 1.4f, 0.0f};
  virtualCamera->fieldOfView = 45.0f;
  mover.Camera = virtualCamera;

  Transform& buses = platform::CreateGameObject("Buses", &t)->transform();
  const std::vector<BusModel>& models = DefaultBusModels();
  for (const BusModel& bus : models) {
    GameObject* model =
        platform::Instantiate(ShowroomBusTemplate(bus), kMiddle, platform::kIdentity, &buses);
    // Only the bus on show is shown, bus 0 when the showroom first opens.
    model->SetActive(bus.index == 0);
    menu.allBuses.push_back(model);
    menu.busNames.push_back(bus.name);
    menu.busPrices.push_back(bus.price);
    mover.buses.push_back(&model->transform());
  }
  menu.TrucksParent = showroom;
  showroom->SetActive(false);
  return showroom;
}

}  // namespace game::scenes
