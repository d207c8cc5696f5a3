/*
 * Lays out a small driving scene: a road grid, a flat ground collider, a start marker, a depot
 * trigger, a player bus, a camera and on-screen controls. Positions derive from the block size and
 * lane offset, with x running east, z north and the first junction at the origin. Build makes the
 * objects; driving and camera behaviour come from the platform components it attaches.
 */
#include "scenes/testing/vehicle_test_ground.h"

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/present/camera.h"
#include "platform/vehicle/city_bus.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_camera_config_base.h"

namespace game::scenes {
namespace {

using platform::GameObject;
using platform::Vec3;

// Three by three junctions 80 m apart; the bus starts eastbound on the bottom
// road, and the depot is on the northbound lane of the right-hand road.
constexpr int kColumns = 3;
constexpr int kRows = 3;
constexpr float kBlock = 80.0f;
constexpr float kLane = 1.75f;  // half a 3.5 m lane: where the right-hand lane's middle is

// The position is relative to the parent. Heading is in degrees about the vertical axis: 0 faces
// north, 90 east.
GameObject* Marker(const char* name, GameObject& parent, Vec3 at, float heading) {
  GameObject* go = platform::CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(platform::Euler(0.0f, heading, 0.0f));
  return go;
}

void Build(platform::Scene&) {
  platform::RoadGraph::current = platform::RoadGraph::Grid(kColumns, kRows, kBlock);

  GameObject* ground = platform::CreateGameObject("Ground");
  // Three columns have two blocks between them, so 160 m. The same span serves for z, so kRows
  // must stay equal to kColumns.
  float span = kBlock * static_cast<float>(kColumns - 1);
  // Half the 1 m thickness below zero puts the top surface at y = 0. With the margin, the ground
  // reaches from -100 to 260 on both axes.
  ground->transform().SetLocalPosition(Vec3(span * 0.5f, -0.5f, span * 0.5f));
  ground->AddComponent<platform::BoxCollider>()->size = Vec3(span + 200.0f, 1.0f, span + 200.0f);

  GameObject* stops = platform::CreateGameObject("Stops");
  Marker("Start", *stops, Vec3(12.0f, 0.0f, -kLane), 90.0f);
  // At x = 161.75, z = 100, between the junctions at z = 80 and 160. The 16 m bay covers z 92 to
  // 108.
  GameObject* depot = Marker("Depot", *stops, Vec3(span + kLane, 0.0f, 100.0f), 0.0f);
  auto* bay = depot->AddComponent<platform::BoxCollider>();
  bay->isTrigger = true;
  bay->size = Vec3(4.0f, 4.0f, 16.0f);
  bay->center = Vec3(0.0f, 2.0f, 0.0f);
  depot->layer = platform::Layers::Checkpoint;

  GameObject* bus = platform::CreateGameObject("Bus");
  bus->tag = "Player";
  bus->layer = platform::Layers::Player;
  // Same pose as the Start marker, so change both together. Heading east, the right-hand lane lies
  // south of the centre line, hence the negative z.
  bus->transform().SetLocalPosition(Vec3(12.0f, 0.0f, -kLane));
  bus->transform().SetLocalRotation(platform::Euler(0.0f, 90.0f, 0.0f));
  platform::AddCityBus(*bus);
  auto* config = bus->AddComponent<platform::VehicleCameraConfigBase>();
  config->distance = 16.0f;
  config->height = 4.0f;
  platform::CreateGameObject("Body", &bus->transform());

  GameObject* camera = platform::CreateGameObject("PlayerCamera");
  camera->AddComponent<platform::Camera>();
  camera->AddComponent<platform::VehicleCamera>();

  platform::CreateGameObject("DrivingControls")->AddComponent<platform::OnScreenControls>();
}

}  // namespace

void RegisterVehicleTestGround() { platform::SceneCatalog::Register(kVehicleTestGround, Build); }

}  // namespace game::scenes
