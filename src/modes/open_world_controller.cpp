/*
 * Leads the player through the open world's missions, from the random spawn to the offer, the
 * drive and the payout. An offer is stored by ActivatePanel and then answered by YesStartMission
 * or ResetDrag; CompleteMissionById closes a mission that was started. _missionId is the last
 * mission offered, while _activeLevelMission is the one being played and is empty between
 * missions. Ids count from 1, so MissionTriggers and Arrows are indexed by id - 1, but missions is
 * searched by its level field. A change of vehicle has to reach both playerRef and playerVehicle,
 * since the guide arrow, for one, follows playerRef.
 */
#include "modes/open_world_controller.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "career/game_controller.h"
#include "modes/saved_vehicle.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetDrag(const Ref<GameObject>& vehicle, float drag) {
  if (!vehicle) return;
  if (auto* body = vehicle->GetComponent<platform::Rigidbody>()) body->drag = drag;
}

// Each point gets a call name of its own, so one can be cancelled without touching the others;
// index 3 gives the prefix followed by 3.
std::string ReshowCall(int index) {
  return std::string(OpenWorldController::kReshowCall) + std::to_string(index);
}

}  // namespace

void OpenWorldController::Awake() { Instance = this; }

void OpenWorldController::Start() {
  PlacePlayerVehicle();
  // The open world opens straight onto the road: no instruction to close first.
  StartRoutine(ShowHudAfterLoading());
}

void OpenWorldController::PlacePlayerVehicle() {
  if (RandomSpawnPositions.empty() || busTemplates.empty()) {
    platform::Log::Error("The open world has no vehicle or no spawn point to start from");
    return;
  }
  // Both ends can be drawn, so the upper one is the last index: 4 spawn points give 0 to 3.
  const int last = static_cast<int>(RandomSpawnPositions.size()) - 1;
  platform::Transform* spawn =
      RandomSpawnPositions[static_cast<std::size_t>(platform::Random::Range(0, last))].get();
  if (!spawn) {
    platform::Log::Error("The open world's spawn point is missing");
    return;
  }
  // The own vehicle and the mission bus come from the same template list, each by its own saved
  // choice.
  const int truck =
      SavedVehicleIndex(prefs_keys::kSelectedTruck, static_cast<int>(busTemplates.size()));
  _playerBus = platform::Instantiate(busTemplates[static_cast<std::size_t>(truck)],
                                     spawn->position(), spawn->rotation());
  GameController::playerRef = _playerBus;
  if (auto* config = _playerBus->GetComponent<VehicleCameraConfig>()) {
    // The distances are written before the component is enabled, because enabling it is what gives
    // the camera its settings.
    config->distance = kCameraDistance;
    config->height = kCameraHeight;
    config->SetEnabled(true);
  }
  auto* vehicle = _playerBus->GetComponent<platform::VehicleController>();
  GameController* controller = GameController::instance.get();
  if (controller) controller->playerVehicle = vehicle;
  // From here on a vehicle without a controller is left alone; it is already published as
  // playerRef.
  if (!vehicle) return;
  if (controller && controller->playerCamera) controller->playerCamera->SetTarget(*vehicle);
  vehicle->canControl = true;
  vehicle->SetEnabled(true);
}

platform::Routine OpenWorldController::ShowHudAfterLoading() {
  // The loading panel comes up in the gameplay controller's first frame.
  co_await platform::NextFrame{};
  while (true) {
    // Looked up again every frame, as the controller may go away while the loading panel is up.
    GameController* controller = GameController::instance.get();
    if (!controller) co_return;
    GameObject* loading = controller->loadingPanelStatic.get();
    // A missing loading panel counts as finished loading, so the wait cannot hang on it.
    if (!loading || !loading->activeInHierarchy()) break;
    co_await platform::NextFrame{};
  }
  // The controller needs no new check: the loop was left in this same frame, right after it was
  // found.
  Show(GameController::instance->gamePlayPanel, true);
  if (platform::TrafficSystem* traffic = platform::TrafficSystem::instance.get()) {
    traffic->StartTraffic();
  }
}

void OpenWorldController::ActivatePanel(const std::string& instruction, int missionNumber) {
  // Only the offer changes here; a mission already being played stays in _activeLevelMission.
  _missionId = missionNumber;
  _instructions = instruction;
  Show(MissionPanel, true);
  if (MissionDescription) MissionDescription->text = instruction;
}

void OpenWorldController::YesStartMission() {
  // Driving onto the point raised the drag. The points are hidden below, so the exit that would
  // lower it again may not come.
  SetDrag(_playerBus, kFreeDrag);
  StartMissionById(_missionId);
  // An id with no mission data leaves the points on show and lights no guide, so the player can
  // take another offer.
  if (!_activeLevelMission) return;
  ActivationOfTriggers(1);
  ActivationOfLevelSpecificItems(1);
}

void OpenWorldController::StartMissionById(int i) {
  // Emptied first, so a failed search does not leave the former mission running.
  _activeLevelMission.reset();
  for (const MissionData& mission : missions) {
    if (mission.level == _missionId) {
      // A copy is kept, so later changes to the list do not reach the mission in play; with
      // duplicate levels the first entry wins.
      _activeLevelMission = mission;
      break;
    }
  }
  if (!_activeLevelMission) {
    platform::Log::Error("No open-world mission has the id " + std::to_string(_missionId));
    return;
  }
  // Mission 1 is driven in the mission bus whatever its data says; the others follow their own
  // flag.
  const bool inMissionBus = i == 1 || _activeLevelMission->missionBus;
  if (inMissionBus) Level_1_and_5();
  // Mission 5's night and rain come with its bus; every other mission's weather comes here.
  if (!(inMissionBus && _activeLevelMission && _activeLevelMission->level == kNightRainMission)) {
    if (_activeLevelMission) ApplyStartWeather(_activeLevelMission->startWeather);
  }
}

void OpenWorldController::ApplyStartWeather(MissionData::Weather weather) {
  SkyboxChanger* sky = SkyboxChanger::instance.get();
  if (!sky || weather == MissionData::Weather::Unchanged) return;
  // NightRain passes both tests, so it sets the night here and starts the rain below.
  if (weather == MissionData::Weather::Night || weather == MissionData::Weather::NightRain) {
    sky->setNightMode();
  }
  if (weather == MissionData::Weather::Rain || weather == MissionData::Weather::NightRain) {
    sky->startRain();
  }
}

void OpenWorldController::Level_1_and_5() {
  if (!_activeLevelMission) return;
  // Refers into the stored mission, so _activeLevelMission must not be reset before this method is
  // done with it.
  const MissionData& mission = *_activeLevelMission;
  if (platform::Transform* pose = mission.busSpawnPosition.get()) {
    // The bus is created once and reused: later missions only move it to their own pose and show
    // it.
    if (!missionBus) {
      if (busTemplates.empty()) {
        platform::Log::Error("The open world has no mission bus to drive");
      } else {
        const int bus =
            SavedVehicleIndex(prefs_keys::kSelectedBus, static_cast<int>(busTemplates.size()));
        missionBus = platform::Instantiate(busTemplates[static_cast<std::size_t>(bus)],
                                           pose->position(), pose->rotation());
      }
    } else {
      missionBus->transform().SetPositionAndRotation(pose->position(), pose->rotation());
      missionBus->SetActive(true);
    }
  }
  // A bus hidden by an earlier finish fails here too when this mission has no pose, since only the
  // branch above shows it again.
  if (!missionBus || !missionBus->activeSelf()) {
    // Without a bus to step into, the player keeps the own vehicle rather than none.
    platform::Log::Error("Mission " + std::to_string(mission.level) +
                         " has no place for its mission bus");
    return;
  }
  // Hidden only now that the other bus is known to be active.
  Show(_playerBus, false);
  if (mission.level == kNightRainMission) {
    if (SkyboxChanger* sky = SkyboxChanger::instance.get()) {
      sky->setNightMode();
      sky->startRain();
    }
  }
  MobileCraneParked();
}

void OpenWorldController::MobileCraneParked() {
  if (missionBus) HandOver(*missionBus);
}

void OpenWorldController::HandOver(GameObject& vehicle) {
  // The hand-over publishes the object first, then the controller, even a null one, so that
  // playerVehicle does not go on naming the vehicle just left.
  GameController::playerRef = &vehicle;
  if (auto* config = vehicle.GetComponent<VehicleCameraConfig>()) {
    // Switched off and on again, so it gives the camera its settings once more.
    config->SetEnabled(false);
    config->SetEnabled(true);
  }
  auto* controller = vehicle.GetComponent<platform::VehicleController>();
  if (GameController::instance) GameController::instance->playerVehicle = controller;
  if (!controller) return;
  controller->canControl = true;
  controller->SetEnabled(true);
}

void OpenWorldController::CompleteMissionById(platform::Transform& Pos, int i) {
  // A finish pays for the mission being played, once.
  if (!_activeLevelMission || _activeLevelMission->level != i) return;
  SkyboxChanger* sky = SkyboxChanger::instance.get();
  switch (i) {
    case 1:
    case 8:
      Show(missionBus, false);
      break;
    case 5:
      // Mission 5 used both the bus and the night rain, so it hides the bus and then shares the
      // weather reset of 6 and 9.
      Show(missionBus, false);
      [[fallthrough]];
    case 6:
    case 9:
      if (sky) {
        sky->setDayMode();
        sky->stopRain();
      }
      break;
    default:
      break;
  }
  // From here a second collider of the same vehicle finds no mission and returns at the first
  // check.
  _activeLevelMission.reset();
  const std::int64_t coins =
      std::int64_t{platform::PrefsStore::GetInt(prefs_keys::kCoins)} + kMissionReward;
  platform::PrefsStore::SetInt(prefs_keys::kCoins, static_cast<int>(std::min<std::int64_t>(
                                                       coins, std::numeric_limits<int>::max())));
  // Done with or without a mission bus: the own vehicle is shown again and moved to the finish, so
  // the player goes on from there.
  if (_playerBus) {
    GameController::playerRef = _playerBus;
    _playerBus->SetActive(true);
    _playerBus->transform().SetPositionAndRotation(
        Pos.position() + platform::Vec3{0.0f, kFinishLift, 0.0f}, Pos.rotation());
    if (GameController::instance) {
      GameController::instance->playerVehicle =
          _playerBus->GetComponent<platform::VehicleController>();
    }
  }
  // Brings every mission point back, including those hidden when the mission began.
  ActivationOfTriggers(3);
  ActivationOfLevelSpecificItems(0);
}

void OpenWorldController::ShowTrigger(int index, bool shown) {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // one.
  if (index < 0 || static_cast<std::size_t>(index) >= MissionTriggers.size()) {
    platform::Log::Error("No open-world mission point has the index " + std::to_string(index));
    return;
  }
  Show(MissionTriggers[static_cast<std::size_t>(index)], shown);
}

void OpenWorldController::ActivationOfTriggers(int i) {
  switch (i) {
    case 1:
      // A point declined just before is not brought back in the middle of a mission.
      for (std::size_t k = 0; k < MissionTriggers.size(); ++k) {
        CancelInvoke(ReshowCall(static_cast<int>(k)));
      }
      for (const auto& point : MissionTriggers) Show(point, false);
      break;
    case 2: {
      // Each declined point comes back on its own clock, whatever is offered meanwhile.
      const int index = _missionId - 1;
      ShowTrigger(index, false);
      // Declining the same point again restarts its wait, rather than leaving the older call to
      // show it early.
      CancelInvoke(ReshowCall(index));
      Invoke(ReshowCall(index), kSkipSeconds, [this, index] { ShowTrigger(index, true); });
      break;
    }
    case 3:
      for (const auto& point : MissionTriggers) Show(point, true);
      break;
    default:
      break;
  }
}

void OpenWorldController::ActivationOfLevelSpecificItems(int i) {
  // All guides go off first, so at most one is lit afterwards, and 0 asks for no more than that.
  for (const auto& guide : Arrows) Show(guide, false);
  if (i == 0) return;
  const int index = _missionId - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= Arrows.size()) {
    platform::Log::Error("Open-world mission " + std::to_string(_missionId) + " has no guide");
    return;
  }
  Show(Arrows[static_cast<std::size_t>(index)], true);
}

// Works on the last mission offered, which need not be the one declined first.
void OpenWorldController::ReActiveSkippedMission() { ShowTrigger(_missionId - 1, true); }

// The answer to a declined offer: the vehicle rolls freely again and the point stays hidden for
// kSkipSeconds. No mission is started or ended.
void OpenWorldController::ResetDrag() {
  SetDrag(_playerBus, kFreeDrag);
  ActivationOfTriggers(2);
}

}  // namespace game
