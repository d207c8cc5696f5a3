// What a scene switch costs: every sound of the bank synthesised from cold,
// and the switch from the menu to a playable career level, cold (first in the
// process, sounds not yet made) and warm (the sounds made once already).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace {
using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

void BM_SynthesiseSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank::Clear();
    for (const std::string& name : SoundBank::Names()) {
      benchmark::DoNotOptimize(SoundBank::Get(name));
    }
  }
  state.counters["sounds"] = static_cast<double>(SoundBank::Names().size());
}
BENCHMARK(BM_SynthesiseSoundBank)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The menu built and shown, with a throw-away saved state on level 1.
void ShowMenu() {
  Engine::Reset();
  Log::SetEcho(false);
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "kerbside-switch-bench";
  std::filesystem::create_directories(dir);
  (void)PrefsStore::Open(dir);
  PrefsStore::DeleteAll();
  PrefsStore::SetInt(game::prefs_keys::kMode, 1);
  PrefsStore::SetInt(game::prefs_keys::kCurrentLevel, 1);
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  Random::InitState(1);
  SceneManager::LoadScene(game::scenes::kMainMenu);
  Engine::Get().StepFrames(3, kFrame);
}

/// Milliseconds from asking for the career scene to the end of its first frame.
double SwitchToCareer() {
  auto begin = std::chrono::steady_clock::now();
  SceneManager::LoadScene(game::scenes::kCareerMode);
  Engine::Get().Step(kFrame);  // the load happens at the end of this frame
  Engine::Get().Step(kFrame);  // and the level's first frame runs
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

void BM_MenuToCareer(benchmark::State& state) {
  bool cold = state.range(0) == 1;
  double total = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ShowMenu();
    if (cold) SoundBank::Clear();
    state.ResumeTiming();
    total += SwitchToCareer();
  }
  state.counters["switch_ms"] = total / static_cast<double>(state.iterations());
  state.counters["budget_ms"] = 30.0;
  Engine::Reset();
}
BENCHMARK(BM_MenuToCareer)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuToCareer)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
