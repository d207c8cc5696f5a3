// The game's speed goals, each measured beside its limit in one run. Every row
// reports `value`, `limit` and `ratio` (value over limit for a ceiling, limit
// over value for a floor): a ratio of 1 or less is within the goal.
//   CareerFrame_ms           one headless frame of career level 1 with 40 cars    ≤ 0.10 ms
//   CareerLevelSpeed_x       level 1 cleared by the autopilot, game time / wall   ≥ 300 ×
//   PhysicsOverBullet_x      our layer's step over raw Bullet on the same bodies  ≤ 1.3 ×
//   MenuToCareerCold_ms      menu to a playable level, sounds not in memory       ≤ 30 ms
//   ObjectModelOverLoop_x    a frame of 10 000 behaviours over a bare virtual loop ≤ 2 ×
//   HeadlessPeakMemory_MiB   career level 1 headless (the game itself, in a child) ≤ 34.5 MiB
// Times are the main thread's processor time, so a build machine shared with
// other work still gives the figures a player's machine would.
// The windowed rows (frame under the software renderer, draw calls) are the
// render benchmark's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/sound_bank.h"
#include "scenes/game_scenes.h"
#include "support/bench_career.h"
#include "support/bench_city.h"

namespace {
using namespace platform;

/// The main thread's processor time, in seconds.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, double value, double limit, bool ceiling) {
  state.counters["value"] = value;
  state.counters["limit"] = limit;
  state.counters["ratio"] = ceiling ? value / limit : limit / value;
}

void BM_CareerFrame_ms(benchmark::State& state) {
  bench::StartCareer();
  if (!bench::StartLevel()) {
    state.SkipWithError("the career level did not start");
    return;
  }
  Engine::Get().StepFrames(240, bench::kFrame);  // the traffic is in
  constexpr int kFrames = 3000;
  double seconds = 0.0;
  for (auto _ : state) {
    double begin = Now();
    Engine::Get().StepFrames(kFrames, bench::kFrame);
    seconds += (Now() - begin);
  }
  Report(state, seconds * 1e3 / (kFrames * static_cast<double>(state.iterations())), 0.10, true);
  Engine::Reset();
}
BENCHMARK(BM_CareerFrame_ms)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CareerLevelSpeed_x(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    bench::StartCareer();
    double begin = Now();
    double before = Time::time;
    bool ok = bench::StartLevel() && bench::ClearLevelOne();
    wall += (Now() - begin);
    simulated += Time::time - before;
    if (!ok) {
      state.SkipWithError("the autopilot did not clear level 1");
      return;
    }
  }
  Report(state, simulated / wall, 300.0, false);
  Engine::Reset();
}
BENCHMARK(BM_CareerLevelSpeed_x)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PhysicsOverBullet_x(benchmark::State& state) {
  double bullet = 0.0;
  double layer = 0.0;
  bench::BareCity bare;
  bench::BuildLayerCity();
  for (int i = 0; i < bench::kCars; ++i) bench::SweptCar(i);
  constexpr int kSteps = 1000;
  // Interleaved, so the machine's load falls on both alike.
  for (auto _ : state) {
    double begin = Now();
    for (int i = 0; i < kSteps; ++i) bare.Step();
    bullet += (Now() - begin);
    begin = Now();
    for (int i = 0; i < kSteps; ++i) Engine::Get().Step(bench::kDt);
    layer += Now() - begin;
  }
  state.counters["bullet_step_us"] =
      bullet * 1e6 / (kSteps * static_cast<double>(state.iterations()));
  state.counters["layer_step_us"] =
      layer * 1e6 / (kSteps * static_cast<double>(state.iterations()));
  Report(state, layer / bullet, 1.3, true);
  Engine::Reset();
}
BENCHMARK(BM_PhysicsOverBullet_x)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuToCareerCold_ms(benchmark::State& state) {
  double total = 0.0;
  // The first start on this machine makes and keeps the sounds; it isn't timed.
  bench::FreshGame("kerbside-table-switch");
  SceneManager::LoadScene(game::scenes::kCareerMode);
  Engine::Get().StepFrames(2, bench::kFrame);
  for (auto _ : state) {
    state.PauseTiming();
    bench::FreshGame("kerbside-table-switch");
    SceneManager::LoadScene(game::scenes::kMainMenu);
    Engine::Get().StepFrames(3, bench::kFrame);
    SoundBank::Clear();  // a fresh start of the game: nothing made in memory
    state.ResumeTiming();
    double begin = Now();
    SceneManager::LoadScene(game::scenes::kCareerMode);
    Engine::Get().StepFrames(2, bench::kFrame);  // the load, then the level's first frame
    total += (Now() - begin);
  }
  Report(state, total * 1e3 / static_cast<double>(state.iterations()), 30.0, true);
  Engine::Reset();
}
BENCHMARK(BM_MenuToCareerCold_ms)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Counter : Behaviour {
  long long ticks = 0;
  void Update() override { ++ticks; }
};
// A bare loop still does what a player's frame needs of it: it passes over
// what is switched off, as the engine's walk does.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
  bool enabled = true;
};
struct PlainCounter : PlainBase {
  long long ticks = 0;
  void Update() override { ++ticks; }
};

void BM_ObjectModelOverLoop_x(benchmark::State& state) {
  constexpr int kCount = 10000;
  constexpr int kFrames = 2000;
  Engine::Reset();
  Log::SetEcho(false);
  for (int i = 0; i < kCount; ++i) CreateGameObject("C")->AddComponent<Counter>();
  Engine::Get().Step(bench::kFrame);  // everything started
  std::vector<std::unique_ptr<PlainBase>> plain;
  for (int i = 0; i < kCount; ++i) plain.push_back(std::make_unique<PlainCounter>());
  double engine = 0.0;
  double loop = 0.0;
  for (auto _ : state) {
    // In blocks of frames, alternating, so the clock's own cost doesn't count.
    constexpr int kBlock = 100;
    for (int f = 0; f < kFrames; f += kBlock) {
      double t0 = Now();
      Engine::Get().StepFrames(kBlock, bench::kFrame);
      double t1 = Now();
      for (int k = 0; k < kBlock; ++k) {
        for (auto& o : plain) {
          if (o->enabled) o->Update();
        }
        benchmark::ClobberMemory();
      }
      double t2 = Now();
      engine += t1 - t0;
      loop += t2 - t1;
    }
  }
  state.counters["frame_us"] = engine * 1e6 / (kFrames * static_cast<double>(state.iterations()));
  state.counters["loop_us"] = loop * 1e6 / (kFrames * static_cast<double>(state.iterations()));
  Report(state, engine / loop, 2.0, true);
  Engine::Reset();
}
BENCHMARK(BM_ObjectModelOverLoop_x)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The game itself, headless, in a child process: level 1 from the menu for 20 s of game time.
void BM_HeadlessPeakMemory_MiB(benchmark::State& state) {
  // A folder of its own, so runs side by side don't share a saved state.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kerbside-table-memory-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::filesystem::path dir = pattern;
  // Level 1 chosen as the menu would; the scene alone, with no level saved,
  // would measure a city without its bus and passengers.
  const std::filesystem::path script = dir / "level1.scn";
  std::FILE* file = std::fopen(script.c_str(), "w");
  if (file == nullptr) {
    state.SkipWithError("the scenario could not be written");
    return;
  }
  std::fputs(
      "prefs clear\nprefs set int CurrentLevel 1\nload CareerMode\n"
      "wait-until log \"Mission passengers loaded successfully\" timeout 30\nwait 20\nquit\n",
      file);
  std::fclose(file);
  double peak = 0.0;
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      std::string data = dir.string();
      execl(KERBSIDE_PROGRAM, KERBSIDE_PROGRAM, "--headless", "--script", script.c_str(),
            "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the headless game did not run");
      return;
    }
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);  // KiB on Linux
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  // The limit is this run's peak before the engine's speed work of this round
  // (34.3 MiB): no worse than that.
  Report(state, peak, 34.5, true);
}
BENCHMARK(BM_HeadlessPeakMemory_MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
