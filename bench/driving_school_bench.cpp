// What a driving-school level costs: one frame of the full school scene (city,
// the level's contents, the bus judging its rules, 40 traffic cars, HUD), beside
// the career's frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "drivingschool/ds_game_controller.h"
#include "platform/core/platform.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace {
using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTrafficCars = 40;

/// A fresh engine with the game's scenes and a throw-away saved state on the school's level 1.
void StartSchool() {
  Engine::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  Device::OverrideMemoryMB(4096);
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kerbside-school-bench";
  std::filesystem::create_directories(dir);
  PrefsStore::Open(dir);
  PrefsStore::DeleteAll();
  PrefsStore::SetInt(game::prefs_keys::kMode, 2);
  PrefsStore::SetInt(game::prefs_keys::kDrivingSchoolLevel, 1);
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  Random::InitState(1);
  SceneManager::LoadScene(game::scenes::kDrivingSchoolMode);
}

/// Steps past the loading bar, closes the instruction and starts the engine with a busy road.
bool StartDrive() {
  for (int i = 0; i < 60 * 6; ++i) Engine::Get().Step(kFrame);
  game::DS_GameController* gc = game::DS_GameController::instance.get();
  if (!gc || !gc->playerRef) return false;
  gc->Continue();
  gc->toggleEngine();
  // A busy road whether or not the first level asks for traffic.
  if (TrafficSystem* traffic = TrafficSystem::instance.get()) {
    traffic->carCount = kTrafficCars;
    if (!traffic->running()) traffic->StartTraffic();
  }
  gc->DistanceCheck(true);
  return gc->currentState == game::DS_GameController::GameState::isGamePlay;
}

void BM_DrivingSchoolFrame(benchmark::State& state) {
  StartSchool();
  if (!StartDrive()) {
    state.SkipWithError("the driving-school level did not start");
    return;
  }
  for (int i = 0; i < 240; ++i) Engine::Get().Step(kFrame);  // the traffic is in
  // The bus rolls on at a steady throttle, so the frame includes its contacts and judgements.
  if (auto* bus = game::DS_GameController::instance->playerRef.get()) {
    if (auto* vc = bus->GetComponent<VehicleController>())
      vc->PushInput(InputSource::Scenario, {0.3f, 0.0f, 0.0f, false});
  }
  for (auto _ : state) Engine::Get().Step(kFrame);
  state.counters["cars"] =
      TrafficSystem::instance ? static_cast<double>(TrafficSystem::instance->cars().size()) : 0.0;
  state.counters["objects"] = static_cast<double>(AllGameObjects(true).size());
}
BENCHMARK(BM_DrivingSchoolFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
