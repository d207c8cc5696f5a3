// What free driving and the open world cost: one frame of each scene headless, with
// the bus on the road and the traffic in (the career's frame is in career_bench).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "career/game_controller.h"
#include "modes/free_mode.h"
#include "modes/open_world_controller.h"
#include "platform/core/platform.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "scenes/game_scenes.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"

namespace {
using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

/// A fresh engine with the game's scenes and a throw-away saved state in `mode`.
void StartScene(game::GameMode mode) {
  Engine::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kerbside-modes-bench";
  std::filesystem::create_directories(dir);
  PrefsStore::Open(dir);
  PrefsStore::DeleteAll();
  Device::OverrideMemoryMB(4096);
  game::StoreGameMode(mode);
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  Random::InitState(1);
  SceneManager::LoadScene(game::SceneOfGameMode(mode));
}

void Steps(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Get().Step(kFrame);
}

void Report(benchmark::State& state) {
  state.counters["cars"] =
      TrafficSystem::instance ? static_cast<double>(TrafficSystem::instance->cars().size()) : 0.0;
  state.counters["objects"] = static_cast<double>(AllGameObjects(true).size());
}

void BM_FreeModeFrame(benchmark::State& state) {
  StartScene(game::GameMode::Free);
  Steps(3 * 60);  // the loading messages and the instruction
  game::FreeMode* mode = game::FreeMode::Instance.get();
  if (!mode || !mode->Player) {
    state.SkipWithError("the free drive did not start");
    return;
  }
  mode->SkipInstruction();
  if (auto* gc = game::GameController::instance.get()) gc->disableInstructionPanel();
  Steps(5 * 60);  // the traffic is in
  for (auto _ : state) Engine::Get().Step(kFrame);
  Report(state);
}
BENCHMARK(BM_FreeModeFrame)->Unit(benchmark::kMillisecond);

void BM_OpenWorldFrame(benchmark::State& state) {
  StartScene(game::GameMode::OpenWorld);
  Steps(8 * 60);  // the loading messages, then the traffic comes in
  game::OpenWorldController* world = game::OpenWorldController::Instance.get();
  if (!world || !world->_playerBus) {
    state.SkipWithError("the open world did not start");
    return;
  }
  for (auto _ : state) Engine::Get().Step(kFrame);
  Report(state);
}
BENCHMARK(BM_OpenWorldFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
