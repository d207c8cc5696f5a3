#include "scenes/open_world_scene.h"

#include <string>
#include <vector>

#include "career/game_controller.h"
#include "modes/check_point_loader.h"
#include "modes/checkpoints_loader.h"
#include "modes/complete_mission.h"
#include "modes/enter_checkpoint.h"
#include "modes/game_play_mission.h"
#include "modes/guide_arrow.h"
#include "modes/open_world_controller.h"
#include "modes/parking_clear.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/mesh.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/ui/key_binding.h"
#include "platform/present/ui/ui_image.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/bus_templates.h"
#include "scenes/free_mode_scene_kit.h"
#include "scenes/game_scenes.h"
#include "scenes/missions.h"
#include "scenes/open_world_environment.h"
#include "scenes/open_world_missions.h"
#include "scenes/scene_kit.h"
#include "scenes/ui_kit.h"
#include "ui/on_enable_event.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

namespace {

// Trigger volumes: across the lane, up, along it.
constexpr Vec3 kOfferVolume{4.0f, 4.0f, 10.0f};
constexpr Vec3 kFinishVolume{4.5f, 4.0f, 8.0f};
constexpr Vec3 kCheckpointVolume{7.0f, 5.0f, 3.0f};
constexpr Vec3 kBayVolume{4.0f, 4.0f, 13.0f};
constexpr float kApproachMetres = 25.0f;

GameObject* PoseObject(const std::string& name, Transform* parent, const Pose& pose) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetPositionAndRotation(pose.position, pose.rotation);
  return go;
}

void Trigger(GameObject& go, const Vec3& size) {
  auto* box = go.AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  box->center = Vec3{0.0f, size.y * 0.5f, 0.0f};
}

/// A glowing pad on the road and a beacon over it, seen from down the street.
void Marker(GameObject& go, const Vec3& size, const Color& colour, const std::string& label) {
  platform::MaterialPtr glow = GlowMaterial(go.name + "Glow", colour, 1.3f);
  MakeBox("Pad", &go.transform(), Vec3{0.0f, 0.03f, 0.0f}, Vec3{size.x, 0.04f, size.z}, glow);
  MakeCylinder("Beacon", &go.transform(), Vec3{0.0f, 4.5f, 0.0f}, 0.3f, 5.0f, glow);
  if (!label.empty()) {
    // Read by the driver coming up the lane (looking along +Z), and still whole at the top of
    // the picture once the bus stands on the point with the chase camera behind it.
    MakeLabel("Label", &go.transform(), Vec3{0.0f, 7.6f, 0.0f}, label, Color{1, 1, 1, 1}, 0.35f);
  }
}

/// A gate over the lane: two glowing posts and a bar.
void Gate(GameObject& go, const Color& colour) {
  platform::MaterialPtr glow = GlowMaterial(go.name + "Glow", colour, 1.4f);
  for (float x : {-3.2f, 3.2f}) {
    MakeBox("Post", &go.transform(), Vec3{x, 2.5f, 0.0f}, Vec3{0.3f, 5.0f, 0.3f}, glow);
  }
  MakeBox("Bar", &go.transform(), Vec3{0.0f, 5.0f, 0.0f}, Vec3{6.7f, 0.3f, 0.3f}, glow);
}

/// The arrow over the vehicle: a flat green arrow pointing along its +Z.
void ArrowShape(GameObject& go) {
  platform::Mesh mesh;
  AppendBox(mesh, Vec3{0.0f, 0.0f, -0.6f}, Vec3{0.7f, 0.25f, 2.2f});
  for (float side : {-1.0f, 1.0f}) {
    AppendBox(mesh, Vec3{side * 0.45f, 0.0f, 0.75f}, Vec3{0.35f, 0.25f, 1.5f},
              platform::Euler(0.0f, -side * 40.0f, 0.0f));
  }
  mesh.RecalculateBounds();
  MakeMeshObject("Shape", &go.transform(), std::make_shared<platform::Mesh>(std::move(mesh)),
                 {GlowMaterial("GuideArrowGlow", Color{0.2f, 1.0f, 0.35f, 1.0f}, 1.6f)});
}

struct MissionObjects {
  GameObject* offer = nullptr;
  GameObject* guide = nullptr;
  MissionData data;
};

/// One mission under "Missions/Mission{id}": its offer point, its bus place and its
/// guide (hidden until the mission is accepted).
MissionObjects BuildMission(const OpenWorldMissionRecord& record, Transform* parent,
                            platform::MinimapRoute* route) {
  MissionObjects objects;
  const std::string number = std::to_string(record.id);
  Transform* root = &platform::CreateGameObject("Mission" + number, parent)->transform();

  GameObject* offer = PoseObject("Offer", root, record.offer);
  Trigger(*offer, kOfferVolume);
  Marker(*offer, kOfferVolume, Color{0.15f, 0.6f, 1.0f, 0.5f}, "JOB " + number);
  auto* point = offer->AddComponent<GamePlayMission>();
  point->Instruction = record.title + ": " + record.description;
  point->MissionId = record.id;
  objects.offer = offer;

  objects.data.level = record.id;
  objects.data.missionBus = record.missionBus;
  objects.data.startWeather = record.weather;
  if (record.busSpawn) {
    objects.data.busSpawnPosition = &PoseObject("BusSpawn", root, *record.busSpawn)->transform();
  }

  // Where the last stretch to the finish begins, on the same lane.
  const Pose& end = record.parking ? *record.parking : record.finish;
  PoseObject("Approach", root,
             {end.position - end.rotation * platform::kForward * kApproachMetres, end.rotation});

  GameObject* guide = platform::CreateGameObject("Guide", root);
  objects.guide = guide;
  GameObject* arrow = platform::CreateGameObject("Arrow", &guide->transform());
  ArrowShape(*arrow);
  auto* pointer = arrow->AddComponent<GuideArrow>();
  pointer->route = route;

  GameObject* finish =
      PoseObject("Finish", &guide->transform(), record.parking ? *record.parking : record.finish);
  auto* complete = finish->AddComponent<CompleteMission>();
  if (record.parking) {
    // The bay is the finish: reaching it completes the mission there.
    GameObject* bay = PoseObject("Parking", &guide->transform(), *record.parking);
    Trigger(*bay, kBayVolume);
    Marker(*bay, kBayVolume, Color{1.0f, 0.8f, 0.1f, 0.5f}, "PARK");
    auto* parking = bay->AddComponent<ParkingClear>();
    parking->OnReached.AddListener([ref = Ref<CompleteMission>(complete)] {
      if (CompleteMission* c = ref.get()) c->MissionClear();
    });
  } else {
    Trigger(*finish, kFinishVolume);
    Marker(*finish, kFinishVolume, Color{0.2f, 1.0f, 0.3f, 0.5f}, "FINISH");
  }

  if (!record.checkpoints.empty()) {
    GameObject* chain = platform::CreateGameObject("Checkpoints", &guide->transform());
    chain->AddComponent<CheckpointsLoader>();
    for (std::size_t i = 0; i < record.checkpoints.size(); ++i) {
      GameObject* gate = PoseObject("Checkpoint" + std::to_string(i + 1), &chain->transform(),
                                    record.checkpoints[i]);
      Trigger(*gate, kCheckpointVolume);
      Gate(*gate, Color{1.0f, 0.45f, 0.1f, 0.8f});
      gate->AddComponent<enterCheckpoint>();
      pointer->targets.emplace_back(gate);
    }
    // The last gate shows when its turn comes; the finish only once it is passed, so the
    // chain is driven in order. Each time the guide is shown the finish waits again.
    Transform* last = chain->transform().children().back();
    last->gameObject().SetActive(false);
    last->gameObject().GetComponent<enterCheckpoint>()->onCheckpointEnter.AddListener(
        [ref = Ref<GameObject>(finish)] {
          if (ref) ref->SetActive(true);
        });
    auto* reset = guide->AddComponent<OnEnableEvent>();
    reset->TaskToPerform.AddListener([ref = Ref<GameObject>(finish)] {
      if (ref) ref->SetActive(false);
    });
    finish->SetActive(false);
  }
  pointer->targets.emplace_back(finish);
  guide->SetActive(false);
  return objects;
}

/// The offer of a mission: its description and the two answers.
void BuildMissionPanel(GameObject* canvas, OpenWorldController& controller) {
  GameObject* panel = ui::Element("MissionPanel", canvas, {0, 100}, {820, 300});
  auto* card = panel->AddComponent<platform::Image>();
  card->color = Color{0.04f, 0.06f, 0.1f, 0.88f};
  card->sprite = "hud_card";
  ui::Label("Title", panel, {0, 112}, {760, 50}, "New job!", 34);
  auto* text = ui::Label("Description", panel, {0, 18}, {760, 130}, "", 22);
  text->alignment = platform::Text::Alignment::UpperCenter;
  controller.MissionDescription = text;
  controller.MissionPanel = panel;
  Ref<OpenWorldController> ref = &controller;
  Ref<GameObject> panelRef = panel;
  // The answers hide the panel themselves.
  auto* yes = ui::MakeButton("Yes", panel, {150, -100}, {240, 64}, "Yes, let's go");
  yes->onClick.AddListener([ref, panelRef] {
    if (panelRef) panelRef->SetActive(false);
    if (OpenWorldController* c = ref.get()) c->YesStartMission();
  });
  yes->gameObject().AddComponent<platform::KeyBinding>(std::string(platform::actions::kSkip));
  auto* no = ui::MakeButton("No", panel, {-150, -100}, {240, 64}, "No, thanks");
  no->onClick.AddListener([ref, panelRef] {
    if (panelRef) panelRef->SetActive(false);
    if (OpenWorldController* c = ref.get()) c->ResetDrag();
  });
  panel->SetActive(false);
}

/// A sign at the start of each career level; the one of the saved "CurrentLevel" shows.
void BuildCareerMarkers() {
  GameObject* root = platform::CreateGameObject("CareerMarkers");
  auto* loader = root->AddComponent<CheckPointLoader>();
  for (const MissionRecord& mission : CareerData::Default().missions) {
    const std::string level = std::to_string(mission.levelNo + 1);
    GameObject* marker = PoseObject("Level" + level, &root->transform(), mission.busPose);
    Marker(*marker, Vec3{3.0f, 0.0f, 3.0f}, Color{0.9f, 0.3f, 0.9f, 0.5f}, "CAREER LEVEL " + level);
    marker->SetActive(false);
    if (loader->checkpoints.size() <= static_cast<std::size_t>(mission.levelNo)) {
      loader->checkpoints.resize(static_cast<std::size_t>(mission.levelNo) + 1);
    }
    loader->checkpoints[static_cast<std::size_t>(mission.levelNo)] = marker;
  }
}

}  // namespace

void BuildOpenWorldScene(platform::Scene&) {
  const OpenWorldData& data = OpenWorldData::Default();
  // The open world opens on the road: there is no instruction to skip.
  FreeRoamingScene scene =
      BuildFreeRoamingScene(kOpenWorldEnvironment, data.loadingMessages, [] {});
  scene.controller->playerCamera = scene.camera;
  auto* controller = scene.root->AddComponent<OpenWorldController>();
  controller->busTemplates = FreeDrivingBusTemplates();

  Transform* spawns = &platform::CreateGameObject("SpawnPoints")->transform();
  for (std::size_t i = 0; i < data.spawns.size(); ++i) {
    controller->RandomSpawnPositions.emplace_back(
        &PoseObject("Spawn" + std::to_string(i), spawns, data.spawns[i])->transform());
  }
  auto* route = scene.hud.route->GetComponent<platform::MinimapRoute>();
  Transform* missions = &platform::CreateGameObject("Missions")->transform();
  for (const OpenWorldMissionRecord& record : data.missions) {
    MissionObjects objects = BuildMission(record, missions, route);
    controller->missions.push_back(objects.data);
    controller->MissionTriggers.emplace_back(objects.offer);
    controller->Arrows.emplace_back(objects.guide);
  }
  BuildMissionPanel(scene.hud.canvas, *controller);
  BuildCareerMarkers();
}

void RegisterOpenWorldScene() {
  OpenWorldData::Default();
  platform::SceneCatalog::Register(kOpenWorld, BuildOpenWorldScene);
  RegisterOpenWorldEnvironment();
}

}  // namespace game::scenes
