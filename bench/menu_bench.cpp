// The menu's first frame after start-up: from asking for the menu scene to the
// end of its first frame, on a fresh install (the first-run step included) and
// on a returning player's store, each with the sound bank cold (as when the
// game has just started) and warm. Its limit is 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace {
using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimitMs = 100.0;

/// A started engine with its scenes and a throw-away store: a fresh one or a played one.
void StartUp(bool fresh) {
  Engine::Reset();
  Log::SetEcho(false);
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kerbside-menu-bench";
  std::filesystem::create_directories(dir);
  (void)PrefsStore::Open(dir);
  PrefsStore::DeleteAll();
  if (!fresh) {
    PrefsStore::SetInt(game::prefs_keys::kFirstTime, 1);
    PrefsStore::SetInt(game::prefs_keys::kLevelsCleared, 6);
    PrefsStore::SetInt(game::prefs_keys::kCoins, 25000);
    PrefsStore::SetFloat(game::prefs_keys::kMusic, 0.8f);
    PrefsStore::SetFloat(game::prefs_keys::kSound, 0.8f);
  }
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  Random::InitState(1);
}

/// Milliseconds from asking for the menu to the end of its first frame.
double FirstMenuFrame() {
  auto begin = std::chrono::steady_clock::now();
  SceneManager::LoadScene(game::scenes::kMainMenu);
  Engine::Get().Step(kFrame);  // the menu is built at the end of this frame
  Engine::Get().Step(kFrame);  // and runs its first frame
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

void BM_MenuFirstFrame(benchmark::State& state) {
  const bool fresh = state.range(0) == 1;
  const bool cold = state.range(1) == 1;
  double total = 0.0;
  double worst = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    StartUp(fresh);
    if (cold) SoundBank::Clear();
    state.ResumeTiming();
    const double ms = FirstMenuFrame();
    total += ms;
    if (ms > worst) worst = ms;
  }
  state.counters["first_frame_ms"] = total / static_cast<double>(state.iterations());
  state.counters["worst_ms"] = worst;
  state.counters["limit_ms"] = kLimitMs;
  Engine::Reset();
}
BENCHMARK(BM_MenuFirstFrame)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"fresh", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
