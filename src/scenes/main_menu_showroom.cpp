#include "scenes/main_menu_showroom.h"

#include <string>
#include <vector>

#include "menu/bus_movement_controller.h"
#include "menu/main_menu_controller.h"
#include "platform/core/platform.h"
#include "platform/present/camera_blender.h"
#include "platform/present/light.h"
#include "platform/present/text_mesh.h"
#include "scenes/bus_templates.h"
#include "scenes/scene_kit.h"

namespace game::scenes {

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {

/// Where a bus enters the showroom and where it stops: it drives in forwards along +Z.
constexpr Vec3 kStart{0.0f, 0.0f, -26.0f};
constexpr Vec3 kMiddle{0.0f, 0.0f, 0.0f};

const Quat kWheelTurn = glm::angleAxis(glm::radians(90.0f), Vec3{0.0f, 0.0f, 1.0f});

void Wheel(const std::string& name, Transform& wheels, const Vec3& at, float side,
           const platform::MaterialPtr& rim, const platform::MaterialPtr& caliper) {
  GameObject* wheel = platform::CreateGameObject(name, &wheels);
  wheel->transform().localPosition = at;
  MakeCylinder("Tyre", &wheel->transform(), Vec3{0.0f}, 0.5f, 0.32f, CachedMaterial(Hex(0x1c1c1e)),
               Collide::None, kWheelTurn);
  MakeCylinder("Rim", &wheel->transform(), Vec3{side * 0.17f, 0.0f, 0.0f}, 0.3f, 0.04f, rim,
               Collide::None, kWheelTurn);
  MakeBox("Caliper", &wheel->transform(), Vec3{side * 0.12f, 0.12f, 0.16f},
          Vec3{0.05f, 0.18f, 0.14f}, caliper);
}

void Plate(const std::string& name, Transform& plates, float z, const BusModel& spec,
           const platform::MaterialPtr& material) {
  MakeBox(name, &plates, Vec3{0.0f, 0.55f, z}, Vec3{0.9f, 0.22f, 0.03f}, material);
  const Quat facing =
      z > 0.0f ? glm::angleAxis(glm::radians(180.0f), Vec3{0.0f, 1.0f, 0.0f}) : platform::kIdentity;
  // The label is not a child of the scaled plate box, so its letters keep their shape.
  MakeLabel(name + "Text", &plates, Vec3{0.0f, 0.55f, z + (z > 0.0f ? 0.03f : -0.03f)}, spec.plate,
            Hex(0x111111), 0.05f, facing);
}

/// A model of one bus: its size, paint and look, without the driving parts.
GameObject* Model(const BusModel& spec, Transform& parent) {
  GameObject* root = platform::CreateGameObject(spec.name, &parent);
  Transform& t = root->transform();
  const float lift = 0.35f;
  const float bodyHeight = spec.height - lift - 0.25f;
  MakeBox("Body", &t, Vec3{0.0f, lift + bodyHeight * 0.5f, 0.0f},
          Vec3{spec.width, bodyHeight, spec.length},
          MakeMaterial(spec.name + " Paint", spec.paint));
  MakeBox("Glass", &t, Vec3{0.0f, lift + bodyHeight * 0.68f, 0.15f},
          Vec3{spec.width + 0.04f, bodyHeight * 0.34f, spec.length - 1.2f},
          MakeMaterial(spec.name + " Glass", Hex(0x1b2733, 0.85f)));
  MakeBox("Trim", &t, Vec3{0.0f, lift + 0.25f, 0.0f},
          Vec3{spec.width + 0.03f, 0.3f, spec.length + 0.02f},
          MakeMaterial(spec.name + " Trim", spec.trim));
  MakeBox("Roof", &t, Vec3{0.0f, spec.height - 0.12f, 0.0f},
          Vec3{spec.width - 0.1f, 0.24f, spec.length - 0.4f},
          MakeMaterial(spec.name + " Roof", spec.roof));
  Transform& wheels = platform::CreateGameObject("Wheels", &t)->transform();
  const auto rim = MakeMaterial(spec.name + " Rims", Hex(0xc9ced6));
  const auto caliper = MakeMaterial(spec.name + " Calipers", Hex(0xb03a2e));
  const float x = spec.width * 0.5f - 0.12f;
  Wheel("FL", wheels, Vec3{-x, 0.5f, spec.frontAxle}, -1.0f, rim, caliper);
  Wheel("FR", wheels, Vec3{x, 0.5f, spec.frontAxle}, 1.0f, rim, caliper);
  Wheel("RL", wheels, Vec3{-x, 0.5f, spec.rearAxle}, -1.0f, rim, caliper);
  Wheel("RR", wheels, Vec3{x, 0.5f, spec.rearAxle}, 1.0f, rim, caliper);
  Transform& plates = platform::CreateGameObject("Plates", &t)->transform();
  const auto plate = MakeMaterial(spec.name + " Plate", Hex(0xf7f7f2));
  Plate("Front", plates, spec.length * 0.5f + 0.02f, spec, plate);
  Plate("Back", plates, -spec.length * 0.5f - 0.02f, spec, plate);
  return root;
}

}  // namespace

GameObject* BuildShowroom(mainMenuController& menu, BusMovementController& mover) {
  GameObject* showroom = platform::CreateGameObject("Showroom");
  Transform& t = showroom->transform();
  MakeBox("Floor", &t, Vec3{0.0f, -0.05f, -8.0f}, Vec3{60.0f, 0.1f, 60.0f},
          CachedMaterial(Hex(0x39414d)));
  MakeCylinder("Turntable", &t, Vec3{0.0f, 0.0f, 0.0f}, 8.0f, 0.04f, CachedMaterial(Hex(0x5b6675)));
  GameObject* sun = platform::CreateGameObject("Light", &t);
  sun->transform().localRotation = glm::angleAxis(glm::radians(50.0f), Vec3{1.0f, 0.3f, 0.0f});
  sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;

  GameObject* start = platform::CreateGameObject("StartPoint", &t);
  start->transform().localPosition = kStart;
  GameObject* middle = platform::CreateGameObject("MiddlePoint", &t);
  middle->transform().localPosition = kMiddle;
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
  const std::vector<BusModel>& specs = DefaultBusModels();
  for (std::size_t n = 0; n < specs.size(); ++n) {
    GameObject* model = Model(specs[n], buses);
    model->transform().localPosition = kMiddle;
    // Only the bus on show is shown, bus 0 when the showroom first opens.
    model->SetActive(n == 0);
    menu.allBuses.push_back(model);
    menu.busNames.push_back(specs[n].name);
    menu.busPrices.push_back(specs[n].price);
    mover.buses.push_back(&model->transform());
  }
  menu.TrucksParent = showroom;
  showroom->SetActive(false);
  return showroom;
}

}  // namespace game::scenes
