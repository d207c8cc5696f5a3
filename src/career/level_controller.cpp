/*
 * Runs one career level from mission lookup to the last stop. A start-up routine selects the
 * mission whose levelNo matches, takes its cast, spawns the bus and passes it to the
 * GameController; the level itself begins when the instruction is closed. From then on each served
 * stop leads back into LevelSpecificDataForPassengers, which arms the next pickup or drop-off or
 * finishes the level. Progress lives in two static counters, Pickupnum and afterDropPlacement,
 * which the placement methods advance, so route, sign and stop volumes must be set before the
 * passengers are placed.
 */
#include "career/level_controller.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "analytics/custom_analytics.h"
#include "career/bus.h"
#include "career/game_controller.h"
#include "career/passenger.h"
#include "platform/present/camera_blender.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/ui/ui_input_field.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "vehicle/light_controller.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace game {
namespace {

using platform::Log;
using platform::Ref;
using platform::Transform;

void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Bounds-checked lookup that gives null both for an index outside the list and for an empty entry,
// so callers need a single test. The pointer is borrowed; the list's Ref remains the holder.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void MoveTo(platform::GameObject& object, const Transform& pose) {
  object.transform().SetPositionAndRotation(pose.position(), pose.rotation());
}

}  // namespace

void LevelController::Awake() {
  // The first controller to wake keeps the static slot; a later one does not replace it while that
  // Ref is still set.
  if (!Instance) Instance = this;
}

void LevelController::Start() { StartRoutine(StartUpSequence()); }

// The order matters: the mission supplies the cast and the bus pose, the hand-over reads the
// spawned bus, and the night level's weather switches that bus's lights. A search that times out
// ends the routine before any of these steps.
platform::Routine LevelController::StartUpSequence() {
  if (Test) {
    CurrentLevel = lvlTest;
    // A test run also stores Career as the game mode, so code reading the stored mode agrees with
    // the level being played.
    StoreGameMode(GameMode::Career);
  } else {
    CurrentLevel = saved_numbers::CareerLevelIndex();
  }
  // Both counters are static and outlive this object, so a restarted level would otherwise resume
  // at the stop indices of the previous run. The time scale is global too and may still hold a
  // value set earlier.
  Pickupnum = 0;
  afterDropPlacement = 0;
  platform::Time::timeScale = 1.0f;

  // The missions may still be filled in by the scene, so the search polls for
  // a few seconds; even a mission there at once is taken up a frame later.
  double waited = 0.0;
  while (!_activeMission) {
    // The epsilon absorbs rounding in the summed frame times: a sum a hair under 3 s still counts
    // as the full 3 s instead of costing another frame.
    if (waited + platform::kTimeEpsilon >= kMissionSearchSeconds) {
      Log::Error("Failed to initialize the active mission within the time limit.");
      co_return;
    }
    for (const PassengerLevelData& mission : missions) {
      if (mission.levelNo == CurrentLevel) {
        // Copies the mission, so later edits to the missions list do not reach the running level,
        // although the Refs inside still point at the same scene objects. The first match wins if
        // two missions share a levelNo.
        _activeMission = mission;
        break;
      }
    }
    waited += platform::Time::deltaTime;
    co_await platform::NextFrame{};
  }

  LoadCast();
  SpawnBus();
  HandOverToGameController();
  ApplyLevelWeather();
}

// A failure here leaves the passengers list empty but does not stop the start-up; the bus is still
// spawned afterwards.
void LevelController::LoadCast() {
  if (!_activeMission) {
    Log::Error("_activeMission is null");
    return;
  }
  // The bus is released from a stop only by the cast's reports, so a mission
  // without a cast could never get past its first stop.
  if (_activeMission->MissionPassengers.empty()) {
    Log::Error("_activeMission.MissionPassengers is null");
    return;
  }
  passengers = _activeMission->MissionPassengers;
  Log::Info("Mission passengers loaded successfully");
}

void LevelController::SpawnBus() {
  // Dereferences the mission unchecked, which holds because StartUpSequence gets here only once
  // one was found. Without a pose the method returns before publishing any bus, even one already
  // assigned to Player.
  Transform* pose = _activeMission->busPosition.get();
  if (!pose) {
    Log::Error("Bus position is not set for the active mission!");
    return;
  }
  // A bus already set in Player is used where it stands; just a newly instantiated one takes the
  // mission's pose.
  if (!Player) {
    if (Buses.empty()) {
      Log::Error("Failed to instantiate the player vehicle!");
      return;
    }
    // A saved index outside the list drives bus 0 (with a warning) rather than no bus.
    int selected = saved_numbers::SelectedBus(static_cast<int>(Buses.size()));
    const platform::Template& bus = Buses[static_cast<std::size_t>(selected)];
    if (!bus) {
      Log::Info("Failed to instantiate the player vehicle!");
      return;
    }
    Player = platform::Instantiate(bus, pose->position(), pose->rotation());
  }
  GameController::playerRef = Player;
  Player->SetActive(true);
}

// Must follow SpawnBus, since the vehicle controller is looked up on the spawned bus. With no
// Player the controller's vehicle is left as it was, but the camera is still handed over.
void LevelController::HandOverToGameController() {
  if (!GameController::instance) return;
  GameController& controller = *GameController::instance;
  if (Player) controller.playerVehicle = Player->GetComponent<platform::VehicleController>();
  controller.playerCamera = platform::VehicleRegistry::activePlayerCamera;
}

void LevelController::ApplyLevelWeather() {
  if (CurrentLevel == kNightRainLevel) {
    if (SkyboxChanger::instance) {
      SkyboxChanger::instance->setNightMode();
      SkyboxChanger::instance->startRain();
    }
    if (Player) {
      // This is a toggle, not a set: the result depends on the lights' state at spawn, and a
      // second call would reverse it.
      if (auto* lights = Player->GetComponent<LightController>()) lights->frontLightsToggle();
    }
  } else if (CurrentLevel == kEveningLevel) {
    if (SkyboxChanger::instance) SkyboxChanger::instance->setEveningMode();
  }
}

// A level without a cut-scene entry goes directly to the instruction. Otherwise the method stops
// here and ShowInstruction has to be called when the cut-scene ends.
void LevelController::showcutscene() {
  if (platform::GameObject* cutscene = At(startingCutscenes, CurrentLevel)) {
    cutscene->SetActive(true);
    return;
  }
  ShowInstruction();
}

void LevelController::ShowInstruction() {
  if (platform::GameObject* cutscene = At(startingCutscenes, CurrentLevel)) {
    cutscene->SetActive(false);
  }
  if (!_activeMission || _activeMission->instruction.empty()) {
    Log::Warning("Active mission or instruction is not set!");
    return;
  }
  GameController* controller = GameController::instance.get();
  if (!controller || !controller->instructionPanel || !controller->instructionText) {
    Log::Info("Instruction panel or text is not assigned!");
    return;
  }
  // Two typing routines would append to the same text and interleave their characters, so a
  // running one is stopped first.
  if (typewriter_) StopRoutine(typewriter_);
  typewriter_ = StartRoutine(TypeInstruction(_activeMission->instruction));
}

// The string is taken by value because the routine outlives the call and its character views point
// into that copy. ShowInstruction has already checked the controller, the panel and the text used
// at the top.
platform::Routine LevelController::TypeInstruction(std::string instruction) {
  GameController& controller = *GameController::instance;
  controller.instructionPanel->SetActive(true);
  controller.instructionText->text.clear();
  // Steps through whole UTF-8 characters, so a multi-byte one is never shown half. At 0.09 s each,
  // a 100-character instruction takes about 9 s.
  for (std::string_view character : platform::Utf8Characters(instruction)) {
    // The panel may be closed, or the scene torn down, while the text types.
    if (!GameController::instance || !GameController::instance->instructionText) co_return;
    GameController::instance->instructionText->text += character;
    co_await platform::Wait{kTypewriterCharSeconds};
  }
}

void LevelController::SkipInstruction() {
  // Stops the typing before the panel is hidden, so no further characters are added to text the
  // player has dismissed.
  if (typewriter_) {
    StopRoutine(typewriter_);
    typewriter_ = {};
  }
  GameController* controller = GameController::instance.get();
  if (!controller) return;
  Show(controller->instructionPanel, false);
  // A level starts once: a second tap would arm the stops one ahead. A level that
  // ran out of time while its instruction was up stays on its panel.
  if (levelStarted_ || controller->isLevelOver()) return;
  levelStarted_ = true;
  startedAt_ = platform::Time::time;
  // Levels are counted from 0 here but reported from 1: level 0 is sent as 1.
  CustomAnalytics::LevelIsStarted(CurrentLevel + 1);
  Show(controller->gamePlayPanel, true);
  StartLevel();
  if (controller->camBrain) {
    controller->camBrain->SetDefaultBlend(platform::CameraBlender::BlendStyle::EaseIn,
                                          kCameraBlendSeconds);
  }
}

void LevelController::StartLevel() {
  if (!_activeMission) return;
  Transform* bus = Player ? &Player->transform() : nullptr;
  if (Player) {
    if (auto* config = Player->GetComponent<VehicleCameraConfig>()) config->SetEnabled(true);
  }
  if (platform::TrafficSystem::instance) platform::TrafficSystem::instance->StartTraffic();

  // The route is set with the counter's current value, before the Place call advances it; swapped,
  // the route would lead to stop 1 while the volume stood at stop 0. A level in neither set arms
  // no stop, yet still gets its route and minimap.
  if (IsPickFirst(CurrentLevel)) {
    if (Route) Route->SetStart(bus);
    SetRouteDestination(true, Pickupnum);
    PlaceStopVolumes();
    PlacePassengersForPickup();
    // PlaceStopVolumes may have switched on both volumes, as it checks pickups and drop-offs
    // independently. Hiding the other kind leaves the bus one stop to serve.
    Show(DropOffTrigger, false);
  } else if (IsDropFirst(CurrentLevel)) {
    if (Route) Route->SetStart(bus);
    SetRouteDestination(false, afterDropPlacement);
    PlaceStopVolumes();
    PlacePassengersAfterDrop();
    Show(PickUpTrigger, false);
    if (CurrentLevel == kRainLevel && SkyboxChanger::instance) SkyboxChanger::instance->startRain();
  }

  if (Route) Route->gameObject().SetActive(true);
  if (Minimap) {
    if (Player) Minimap->SetCamera(Player->GetComponentInChildren<platform::MinimapCamera>(true));
    Minimap->gameObject().SetActive(true);
  }
}

void LevelController::SetRouteDestination(bool pickup, int index) {
  if (!_activeMission) return;
  const PassengerLevelData& mission = *_activeMission;
  const auto& poses = pickup ? mission.pickTriggerPosition : mission.dropTriggerPosition;
  const auto& names = pickup ? mission.pickStopNames : mission.dropStopNames;
  if (Route) {
    // A stop without a pose leaves the route on its previous destination, while the name below is
    // cleared regardless, so an unnamed stop never shows the name of the one before.
    if (Transform* destination = At(poses, index)) Route->SetDestination(destination);
  }
  nextStopName.clear();
  if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
    nextStopName = names[static_cast<std::size_t>(index)];
  }
  // The bus's sign shows where it is heading next.
  if (Bus* bus = Player ? Player->GetComponent<Bus>() : nullptr) bus->ShowDestination(nextStopName);
}

void LevelController::AnnounceNextStop() {
  GameController* controller = GameController::instance.get();
  if (!controller || controller->isLevelOver()) return;
  // Reads the name SetRouteDestination has just stored, so it has to be called after the next stop
  // is set.
  controller->ShowGoCue(nextStopName.empty() ? std::string(kGoCueNoName)
                                             : std::string(kGoCuePrefix) + nextStopName);
}

void LevelController::PlaceStopVolumes() {
  if (!_activeMission) return;
  const PassengerLevelData& mission = *_activeMission;
  // The counter is the index of the next stop: with 2 pickups, 0 and 1 pass and 2 does not. An
  // exhausted kind is neither moved nor switched off here; the callers hide it.
  if (mission.numOfPicks - 1 >= Pickupnum && PickUpTrigger) {
    if (Transform* pose = At(mission.pickTriggerPosition, Pickupnum)) {
      MoveTo(*PickUpTrigger, *pose);
      PickUpTrigger->SetActive(true);
    } else {
      Log::Error("Pickup stop " + std::to_string(Pickupnum) + " has no position");
    }
  }
  if (mission.numOfDrops - 1 >= afterDropPlacement && DropOffTrigger) {
    if (Transform* pose = At(mission.dropTriggerPosition, afterDropPlacement)) {
      MoveTo(*DropOffTrigger, *pose);
      DropOffTrigger->SetActive(true);
    } else {
      Log::Error("Drop-off stop " + std::to_string(afterDropPlacement) + " has no position");
    }
  }
}

// Needs an active mission, which StartLevel and SetPickingUp's caller have checked.
void LevelController::PlacePassengersForPickup() {
  const PassengerLevelData& mission = *_activeMission;
  const auto& stops = mission.pickUpPositions;
  // Fewer position lists than pickups are accepted as long as the current stop has one; more lists
  // than pickups, such as 3 for 2, reject the placement.
  if (stops.empty() || static_cast<int>(stops.size()) > mission.numOfPicks || Pickupnum < 0 ||
      static_cast<std::size_t>(Pickupnum) >= stops.size()) {
    Log::Error("No passengers involved in this mission.");
  } else {
    const auto& points = stops[static_cast<std::size_t>(Pickupnum)].pickUpPoints;
    for (std::size_t i = 0; i < passengers.size(); ++i) {
      Passenger* passenger = passengers[i].get();
      if (!passenger) continue;
      if (Transform* point = At(points, static_cast<int>(i))) {
        MoveTo(passenger->gameObject(), *point);
      } else {
        Log::Error("Pickup stop " + std::to_string(Pickupnum) + " has no place for passenger " +
                   std::to_string(i));
      }
    }
    // Activation waits until the whole cast has been moved, so nobody appears at an old place
    // first. A member without a point is activated too, wherever it stands.
    for (const auto& passenger : passengers) {
      if (passenger) passenger->gameObject().SetActive(true);
    }
  }
  // Advances even when the placement failed, because the counter tracks armed stops, not placed
  // passengers; otherwise the same pickup would be armed again.
  ++Pickupnum;
}

void LevelController::PlacePassengersAfterDrop() {
  if (!_activeMission) return;
  const PassengerLevelData& mission = *_activeMission;
  Bus* bus = Player ? Player->GetComponent<Bus>() : nullptr;
  // Parenting to the bus makes the cast ride along between drop-offs. It comes before the seating
  // below, and SetPickingUp undoes it.
  if (mission.dropAtMultipleStops && Player) {
    for (const auto& passenger : passengers) {
      if (passenger) passenger->transform().SetParent(&Player->transform());
    }
  }
  if (mission.numOfDrops - 1 >= afterDropPlacement) {
    for (std::size_t i = 0; i < passengers.size(); ++i) {
      Passenger* passenger = passengers[i].get();
      if (!passenger) continue;
      Transform* seat = bus ? At(bus->InsideBusPositions, static_cast<int>(i)) : nullptr;
      if (seat) {
        MoveTo(passenger->gameObject(), *seat);
      } else {
        Log::Error("The bus has no seat for passenger " + std::to_string(i));
      }
    }
  } else {
    Log::Error("No passengers placed after dropping in this mission");
  }
  ++afterDropPlacement;
}

// Detaches the cast before placing it, since passengers still parented to the bus would be carried
// off from the stop when it drives away.
void LevelController::SetPickingUp() {
  for (const auto& passenger : _activeMission->MissionPassengers) {
    if (passenger) passenger->transform().SetParent(nullptr);
  }
  PlaceStopVolumes();
  PlacePassengersForPickup();
}

// Pick-first levels serve their pickups and then their drop-offs; drop-first levels the reverse.
// With 2 pickups and 1 drop-off in a pick-first level, StartLevel arms pickup 0, the first call
// arms pickup 1, the second drop-off 0, and the third finds both counters past their last index (2
// > 1 and 1 > 0) and finishes.
void LevelController::LevelSpecificDataForPassengers() {
  if (!_activeMission) return;
  // Once the level is cleared or failed no further stop is armed.
  if (GameController::instance && GameController::instance->isLevelOver()) return;
  const PassengerLevelData& mission = *_activeMission;
  const bool picksDone = Pickupnum > mission.numOfPicks - 1;
  const bool dropsDone = afterDropPlacement > mission.numOfDrops - 1;
  if (IsPickFirst(CurrentLevel)) {
    if (picksDone) {
      if (dropsDone) {
        Finish("Mission of picking passengers first is completed here.");
        return;
      }
      SetRouteDestination(false, afterDropPlacement);
      PlaceStopVolumes();
      PlacePassengersAfterDrop();
      Show(PickUpTrigger, false);
      AnnounceNextStop();
    } else {
      SetRouteDestination(true, Pickupnum);
      SetPickingUp();
      Show(DropOffTrigger, false);
      AnnounceNextStop();
    }
  } else if (IsDropFirst(CurrentLevel)) {
    if (dropsDone) {
      if (picksDone) {
        Finish("Mission of dropping passengers first is completed here.");
        return;
      }
      SetRouteDestination(true, Pickupnum);
      SetPickingUp();
      Show(DropOffTrigger, false);
      AnnounceNextStop();
    } else {
      SetRouteDestination(false, afterDropPlacement);
      PlaceStopVolumes();
      PlacePassengersAfterDrop();
      Show(PickUpTrigger, false);
      AnnounceNextStop();
    }
  }
}

void LevelController::Finish(const char* message) {
  if (GameController* controller = GameController::instance.get()) {
    // A level the clock has already ended gets no confetti.
    if (controller->isLevelOver()) return;
    // The negative start value means "not finished"; testing for it keeps the first finishing time
    // if this runs again before the level counts as over.
    if (finishedAt_ < 0.0) finishedAt_ = platform::Time::time;
    Show(controller->coinsSpread, false);
    Show(controller->confetti, true);
    controller->callLevelClear();
  }
  Log::Info(message);
}

int LevelController::SecondsPlayed() const {
  if (!levelStarted_) return 0;
  const double end = finishedAt_ >= 0.0 ? finishedAt_ : platform::Time::time;
  // Rounds to the nearest second: a start at 12.0 and an end at 72.6 give 60.6, reported as 61.
  // The clamp keeps the result from going negative.
  return static_cast<int>(std::lround(std::max(0.0, end - startedAt_)));
}

void LevelController::ShowCoins() { StartRoutine(CoinBurst()); }

platform::Routine LevelController::CoinBurst() {
  co_await platform::Wait{kCoinsDelay};
  // The controller is looked up again after each wait, as the scene may have changed meanwhile. A
  // level that ended during the delay shows no burst, whereas the hiding 2.5 s later does not
  // depend on the level's state.
  if (GameController::instance && !GameController::instance->isLevelOver())
    Show(GameController::instance->coinsSpread, true);
  co_await platform::Wait{kCoinsSeconds};
  if (GameController::instance) Show(GameController::instance->coinsSpread, false);
}

}  // namespace game
