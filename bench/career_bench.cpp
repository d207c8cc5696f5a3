// What a career level costs: one frame of the full career scene (city, bus,
// cast, walkers, 40 traffic cars, HUD), and a whole first level driven by the
// autopilot as fast as the machine runs it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/platform.h"
#include "platform/traffic/traffic_system.h"
#include "support/bench_career.h"

namespace {
using namespace platform;

void BM_CareerFrame(benchmark::State& state) {
  bench::StartCareer();
  if (!bench::StartLevel()) {
    state.SkipWithError("the career level did not start");
    return;
  }
  for (int i = 0; i < 240; ++i) Engine::Get().Step(bench::kFrame);  // the traffic is in
  for (auto _ : state) Engine::Get().Step(bench::kFrame);
  state.counters["cars"] =
      TrafficSystem::instance ? static_cast<double>(TrafficSystem::instance->cars().size()) : 0.0;
  state.counters["objects"] = static_cast<double>(AllGameObjects(true).size());
}
BENCHMARK(BM_CareerFrame)->Unit(benchmark::kMillisecond);

void BM_CareerLevelSimulated(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    bench::StartCareer();
    auto begin = std::chrono::steady_clock::now();
    double before = Time::time;
    bool ok = bench::StartLevel() && bench::ClearLevelOne();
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
