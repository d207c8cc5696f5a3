// What a career level costs: one frame of the full career scene (city, bus,
// cast, walkers, 40 traffic cars, HUD), and a whole first level driven by the
// autopilot as fast as the machine runs it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace {
using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTrafficCars = 40;

/// A fresh engine with the game's scenes and a throw-away saved state on level 1.
void StartCareer() {
  Engine::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kerbside-career-bench";
  std::filesystem::create_directories(dir);
  PrefsStore::Open(dir);
  PrefsStore::DeleteAll();
  PrefsStore::SetInt(game::prefs_keys::kMode, 1);
  PrefsStore::SetInt(game::prefs_keys::kCurrentLevel, 1);
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  Random::InitState(1);
  SceneManager::LoadScene(game::scenes::kCareerMode);
}

/// Steps until the instruction is up, then starts the level with a busy road.
bool StartLevel() {
  for (int i = 0; i < 60 * 60; ++i) {
    Engine::Get().Step(kFrame);
    auto* gc = game::GameController::instance.get();
    if (gc && gc->instructionPanel && gc->instructionPanel->activeSelf()) break;
  }
  if (TrafficSystem::instance) TrafficSystem::instance->carCount = kTrafficCars;
  auto* director = game::LevelController::Instance.get();
  if (!director || !director->Player) return false;
  director->SkipInstruction();
  if (auto* gc = game::GameController::instance.get()) gc->disableInstructionPanel();
  return true;
}

void BM_CareerFrame(benchmark::State& state) {
  StartCareer();
  if (!StartLevel()) {
    state.SkipWithError("the career level did not start");
    return;
  }
  for (int i = 0; i < 240; ++i) Engine::Get().Step(kFrame);  // the traffic is in
  for (auto _ : state) Engine::Get().Step(kFrame);
  state.counters["cars"] =
      TrafficSystem::instance ? static_cast<double>(TrafficSystem::instance->cars().size()) : 0.0;
  state.counters["objects"] = static_cast<double>(AllGameObjects(true).size());
}
BENCHMARK(BM_CareerFrame)->Unit(benchmark::kMillisecond);

/// Drives to `volume` and steps until `done` or the game-time limit.
template <class Done>
bool DriveTo(GameObject* volume, Done done, double limit) {
  auto* director = game::LevelController::Instance.get();
  if (!volume || !director || !director->Player) return false;
  auto* pilot = director->Player->GetComponent<Autopilot>();
  if (!pilot) pilot = director->Player->AddComponent<Autopilot>();
  pilot->Drive(volume->transform(), static_cast<float>(limit), volume->GetComponent<Collider>());
  for (double t = 0.0; t < limit; t += kFrame) {
    Engine::Get().Step(kFrame);
    if (done()) {
      pilot->Stop();
      return true;
    }
  }
  return false;
}

void BM_CareerLevelSimulated(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    StartCareer();
    auto begin = std::chrono::steady_clock::now();
    double before = Time::time;
    bool ok = StartLevel();
    auto* director = game::LevelController::Instance.get();
    ok = ok &&
         DriveTo(
             director->PickUpTrigger.get(),
             [&] { return director->DropOffTrigger && director->DropOffTrigger->activeSelf(); },
             180.0);
    ok = ok && DriveTo(
                   director->DropOffTrigger.get(),
                   [] {
                     auto* gc = game::GameController::instance.get();
                     return gc && gc->levelClearPanel && gc->levelClearPanel->activeSelf();
                   },
                   240.0);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    simulated += Time::time - before;
    if (!ok) {
      state.SkipWithError("the autopilot did not clear level 1");
      return;
    }
  }
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["level_sim_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CareerLevelSimulated)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
