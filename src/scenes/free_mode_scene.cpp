#include "scenes/free_mode_scene.h"

#include <memory>
#include <string>

#include "career/game_controller.h"
#include "modes/free_mode.h"
#include "platform/core/platform.h"
#include "scenes/bus_templates.h"
#include "scenes/free_mode_scene_kit.h"
#include "scenes/game_scenes.h"
#include "scenes/missions.h"

namespace game::scenes {

using platform::GameObject;
using platform::Ref;

namespace {

/// Metres from a lane's start where a bus is put down: past the junction and its crossing.
constexpr float kSpawnAlong = 30.0f;
/// Every this many lanes of the city one gets a spawn point, so they spread round it.
constexpr std::size_t kLaneStride = 5;

}  // namespace

std::vector<Pose> FreeModeSpawnPoints(const CityLayout& city) {
  std::vector<Pose> points;
  for (std::size_t i = 0; i < city.lanes.size(); i += kLaneStride) {
    const CityLayout::Lane& lane = city.lanes[i];
    const platform::Vec3 direction = glm::normalize(lane.end - lane.start);
    points.push_back({lane.start + direction * kSpawnAlong, platform::LookRotation(direction)});
  }
  return points;
}

void BuildFreeModeScene(platform::Scene&) {
  // The skip button reaches FreeMode, which is created after the controller.
  auto freeMode = std::make_shared<Ref<FreeMode>>();
  FreeRoamingScene scene =
      BuildFreeRoamingScene(kCityEnvironment, CareerData::Default().loadingMessages, [freeMode] {
        if (FreeMode* mode = freeMode->get()) mode->SkipInstruction();
      });
  auto* mode = scene.root->AddComponent<FreeMode>();
  *freeMode = mode;
  mode->Buses = FreeDrivingBusTemplates();
  mode->instruction = kFreeModeInstruction;
  platform::Transform* spawns = &platform::CreateGameObject("SpawnPoints")->transform();
  int index = 0;
  for (const Pose& pose : FreeModeSpawnPoints(CityLayout::Default())) {
    GameObject* point = platform::CreateGameObject("Spawn" + std::to_string(index++), spawns);
    point->transform().SetPositionAndRotation(pose.position, pose.rotation);
    mode->randPositions.emplace_back(&point->transform());
  }
}

void RegisterFreeModeScene() { platform::SceneCatalog::Register(kFreeMode, BuildFreeModeScene); }

}  // namespace game::scenes
