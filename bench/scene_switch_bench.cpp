// What a scene switch costs: every sound of the bank synthesised from cold,
// and the switch from the menu to a playable career level:
//   cold:2  the first run on a machine: no sound made yet, none kept beside the saves
//   cold:1  a later start of the game: no sound in memory, the made ones kept on disk
//   cold:0  a later switch in the same run: the sounds in memory already
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "scenes/game_scenes.h"
#include "support/bench_career.h"

namespace {
using namespace platform;

void BM_SynthesiseSoundBank(benchmark::State& state) {
  Application::persistentDataPath.clear();  // made every time, never read back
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
  bench::FreshGame("kerbside-switch-bench");
  SceneManager::LoadScene(game::scenes::kMainMenu);
  Engine::Get().StepFrames(3, bench::kFrame);
}

/// Milliseconds from asking for the career scene to the end of its first frame.
double SwitchToCareer() {
  auto begin = std::chrono::steady_clock::now();
  SceneManager::LoadScene(game::scenes::kCareerMode);
  Engine::Get().Step(bench::kFrame);  // the load happens at the end of this frame
  Engine::Get().Step(bench::kFrame);  // and the level's first frame runs
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

void BM_MenuToCareer(benchmark::State& state) {
  const auto cold = state.range(0);
  double total = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ShowMenu();
    if (cold >= 1) SoundBank::Clear();
    if (cold == 2) {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(Application::persistentDataPath) / "sounds",
                                  ec);
    }
    state.ResumeTiming();
    total += SwitchToCareer();
  }
  state.counters["switch_ms"] = total / static_cast<double>(state.iterations());
  state.counters["budget_ms"] = 30.0;
  Engine::Reset();
}
BENCHMARK(BM_MenuToCareer)->Arg(2)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuToCareer)->Arg(1)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuToCareer)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
