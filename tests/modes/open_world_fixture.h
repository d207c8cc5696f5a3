/*
 * Builds a world in code for open world tests and keeps raw pointers to the parts that a test
 * drives or checks. SetUp clears the controllers' static state and lays the ground, Build creates
 * the rest as one engine build, and Start also steps two frames so that the player's vehicle
 * exists. A test then works through Accept, Point or the controller itself, and reads the outcome
 * back from ShownPoints, ShownGuides and looks. Mission ids start at 1 while the vectors start at
 * 0, so these helpers convert between the two.
 */
#pragma once
// A small open world: the gameplay controller's panels, the weather with its three
// looks, two start points, a player's vehicle and two mission buses to choose from,
// and `count` missions, each with an offer point (a trigger on the road) and a guide.
#include <memory>
#include <string>
#include <vector>

#include "career/game_controller.h"
#include "modes/game_play_mission.h"
#include "modes/open_world_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/material.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace open_world_testing {

using game::GameController;
using game::MissionData;
using game::OpenWorldController;
using platform::GameObject;
using platform::Vec3;

class OpenWorldTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The override is static and would outlast the test, so TearDown lifts it again with nullopt.
    platform::Device::OverrideMemoryMB(4096);
    // These are static members that outlive one test's world. Without the reset, a mission chosen
    // in one test would still be set at the start of the next.
    GameController::playerRef.reset();
    OpenWorldController::_missionId = 0;
    OpenWorldController::_instructions.clear();
    GameObject* ground = Create("Ground");
    ground->AddComponent<platform::BoxCollider>()->size = Vec3(4000.0f, 1.0f, 4000.0f);
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0, the height that the
    // spawn and offer points use.
    ground->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
  }
  void TearDown() override {
    platform::Device::OverrideMemoryMB(std::nullopt);
    EngineTest::TearDown();
  }

  /// A drivable vehicle tagged "Player" with its camera settings switched off.
  static platform::Template Vehicle(const std::string& name) {
    // Nothing is created here: the lambda is a recipe that sets up whatever root object it is
    // handed.
    return {name, [](GameObject& root) {
              root.tag = "Player";
              root.AddComponent<platform::Rigidbody>()->mass = 1000.0f;
              auto* box = root.AddComponent<platform::BoxCollider>();
              box->size = Vec3{2.0f, 2.0f, 4.0f};
              // A height of 2 centred 1 above the root puts the underside of the box at the root's
              // origin, so a vehicle placed at y = 0 rests on the ground instead of cutting into
              // it.
              box->center = Vec3{0.0f, 1.0f, 0.0f};
              root.AddComponent<platform::VehicleController>()->canControl = false;
              root.AddComponent<game::VehicleCameraConfig>()->SetEnabled(false);
            }};
  }

  GameObject* Hidden(const std::string& name, platform::Transform* parent = nullptr) {
    GameObject* go = Create(name, parent);
    go->SetActive(false);
    return go;
  }

  platform::Transform* Pose(const std::string& name, Vec3 at, float yaw = 0.0f) {
    platform::Transform& t = Create(name)->transform();
    t.SetPositionAndRotation(at, platform::Euler(0.0f, yaw, 0.0f));
    return &t;
  }

  void AddPreset(game::SkyBoxData& preset, const std::string& name) {
    preset.mySkybox = std::make_shared<platform::Material>(name);
    // The listener captures this, so the fixture has to outlive the event. The name is captured by
    // copy because the caller's string may be a temporary.
    preset.myEvent.AddListener([this, name] { looks.push_back(name); });
  }

  /// Missions 1..count; mission k's offer point stands at x = 100 k, its bus place (for
  /// missions 1, 5 and 8) 20 m on, and its guide is hidden.
  void Build(int count = 9) {
    // Awake is held back until EndBuild. Otherwise the controllers would wake inside AddComponent,
    // before their panels, templates and missions are filled in.
    engine().BeginBuild();
    camera = Create("Camera")->AddComponent<platform::VehicleCamera>();
    gc = Create("GameController")->AddComponent<GameController>();
    gc->presentLevelTimer = 1.0e7f;
    gc->gamePlayPanel = Hidden("HUD");
    gc->playerCamera = camera;
    sky = Create("Weather")->AddComponent<game::SkyboxChanger>();
    AddPreset(sky->DaySkybox, "day");
    AddPreset(sky->EveningSkybox, "evening");
    AddPreset(sky->NightSkybox, "night");
    world = Create("OpenWorld")->AddComponent<OpenWorldController>();
    world->busTemplates = {Vehicle("Truck"), Vehicle("BusA"), Vehicle("BusB")};
    // Both places lie at x = 0 and the first offer box covers x from 98 to 102, so the vehicle
    // does not start inside a trigger whichever place is picked.
    world->RandomSpawnPositions = {Pose("SpawnA", {0.0f, 0.0f, -50.0f}),
                                   Pose("SpawnB", {0.0f, 0.0f, -80.0f})};
    world->MissionPanel = Hidden("MissionPanel");
    world->MissionDescription = Create("Description")->AddComponent<platform::Text>();
    for (int id = 1; id <= count; ++id) {
      const std::string n = std::to_string(id);
      GameObject* offer = Create("Offer" + n);
      offer->transform().SetPosition(Vec3{100.0f * id, 0.0f, 0.0f});
      auto* box = offer->AddComponent<platform::BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3{4.0f, 4.0f, 10.0f};
      // The box covers y from 0 to 4 and z from -5 to 5; for mission 3 it covers x from 298 to
      // 302.
      box->center = Vec3{0.0f, 2.0f, 0.0f};
      auto* point = offer->AddComponent<game::GamePlayMission>();
      point->MissionId = id;
      point->Instruction = "Job " + n;
      // Offers and guides are appended in id order, so mission k sits at index k - 1 in both
      // lists. Point and the two Shown methods rely on this.
      world->MissionTriggers.emplace_back(offer);
      world->Arrows.emplace_back(Hidden("Guide" + n));
      MissionData mission;
      mission.level = id;
      if (id == 1 || id == 5 || id == 8) {
        mission.missionBus = true;
        mission.busSpawnPosition = Pose("BusSpawn" + n, {100.0f * id, 0.0f, 20.0f}, 90.0f);
      }
      // Mission 5 has both a bus and weather, 1 and 8 only a bus, 6 and 9 only weather, and 2, 3,
      // 4 and 7 neither, so the default count covers each combination.
      if (id == 5) mission.startWeather = MissionData::Weather::NightRain;
      if (id == 6) mission.startWeather = MissionData::Weather::Rain;
      if (id == 9) mission.startWeather = MissionData::Weather::Night;
      world->missions.push_back(mission);
    }
    engine().EndBuild();
  }

  /// Builds and steps past the placing of the player's vehicle.
  void Start(int count = 9) {
    Build(count);
    StepFrames(2);
  }

  platform::Rigidbody* Body(GameObject* vehicle) {
    return vehicle->GetComponent<platform::Rigidbody>();
  }
  platform::Collider& ColliderOf(GameObject* vehicle) {
    // The result is dereferenced unchecked, so the object must carry a BoxCollider, as those from
    // Vehicle do.
    return *vehicle->GetComponent<platform::BoxCollider>();
  }
  game::GamePlayMission* Point(int id) {
    // Point(3) reads index 2. The index is not checked, so id must lie between 1 and the count
    // given to Build.
    return world->MissionTriggers[static_cast<std::size_t>(id - 1)]
        ->GetComponent<game::GamePlayMission>();
  }

  /// Drives into mission `id`'s offer point (as its trigger hears it) and says yes.
  void Accept(int id) {
    // The handler is called directly, so the vehicle does not move and no physics step is needed.
    // The player's vehicle must already exist, which is why Start has to come first.
    Point(id)->OnTriggerEnter(ColliderOf(world->_playerBus.get()));
    world->YesStartMission();
  }

  /// Which offer points show, as "1 2 3".
  std::string ShownPoints() const {
    std::string shown;
    for (std::size_t k = 0; k < world->MissionTriggers.size(); ++k) {
      // This reads the object's own switch, not its parents'. With only indices 0 and 2 switched
      // on the result is "1 3", and with none it is empty.
      if (world->MissionTriggers[k]->activeSelf()) {
        shown += (shown.empty() ? "" : " ") + std::to_string(k + 1);
      }
    }
    return shown;
  }
  /// Which guides show.
  std::string ShownGuides() const {
    std::string shown;
    for (std::size_t k = 0; k < world->Arrows.size(); ++k) {
      if (world->Arrows[k]->activeSelf())
        shown += (shown.empty() ? "" : " ") + std::to_string(k + 1);
    }
    return shown;
  }

  // These pointers are null until Build has run.
  platform::VehicleCamera* camera = nullptr;
  GameController* gc = nullptr;
  game::SkyboxChanger* sky = nullptr;
  OpenWorldController* world = nullptr;
  // One entry is added each time a preset's event fires, in firing order and with repeats kept.
  std::vector<std::string> looks;
};

}  // namespace open_world_testing
