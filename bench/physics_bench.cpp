// What our physics layer costs over Bullet. The benchmark city (support/bench_city.h):
// static buildings and road slabs, the bus circling a plaza on its raycast wheels,
// and 40 cars (kinematic, each with a trigger volume) sweeping along the roads,
// stepped for 60 simulated seconds a benchmark iteration:
//   BulletDirect   the same bodies in a bare btDiscreteDynamicsWorld
//   Layer          through Rigidbody, colliders, PhysicsWorld and VehicleController
//                  (contacts gathered and dispatched every step)
//   LayerTraffic   as Layer, with the TrafficSystem driving the cars on the road graph
// Each reports step_us (wall time per fixed step) and, for the layer, the
// ratio of its step to Bullet's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/platform.h"
#include "platform/physics/physics_world.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/road_graph.h"
#include "support/bench_city.h"

namespace {

double g_bulletStepSeconds = 0.0;

void BM_BulletDirect(benchmark::State& state) {
  bench::BareCity city;
  double seconds = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < bench::kStepsPerIteration; ++i) city.Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  g_bulletStepSeconds =
      seconds / (static_cast<double>(state.iterations()) * bench::kStepsPerIteration);
  state.counters["step_us"] = g_bulletStepSeconds * 1e6;
  state.counters["bodies"] = static_cast<double>(city.world.getNumCollisionObjects());
}
BENCHMARK(BM_BulletDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunLayer(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) seconds += bench::SecondsPerStep(bench::kStepsPerIteration);
  double step = seconds / static_cast<double>(state.iterations());
  state.counters["step_us"] = step * 1e6;
  if (g_bulletStepSeconds > 0.0) state.counters["ratio_vs_bullet"] = step / g_bulletStepSeconds;
  auto& world = platform::Engine::Get().GetSystem<platform::PhysicsWorld>();
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["touching_pairs"] = static_cast<double>(world.touchingPairCount());
}

void BM_Layer(benchmark::State& state) {
  bench::BuildLayerCity();
  for (int i = 0; i < bench::kCars; ++i) bench::SweptCar(i);
  RunLayer(state);
  platform::Engine::Reset();
}
BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayerTraffic(benchmark::State& state) {
  bench::BuildLayerCity();
  platform::RoadGraph::current =
      platform::RoadGraph::Grid(bench::kRoads, bench::kRoads, bench::kSpacing);
  auto* traffic = platform::CreateGameObject("Traffic")->AddComponent<platform::TrafficSystem>();
  traffic->carCount = bench::kCars;
  traffic->minPlayerDistance = 20.0f;
  traffic->StartTraffic();
  platform::Engine::Get().StepFor(5.0, bench::kDt);  // the cars come in
  RunLayer(state);
  state.counters["cars"] = static_cast<double>(traffic->cars().size());
  platform::Engine::Reset();
  platform::RoadGraph::current.Clear();
}
BENCHMARK(BM_LayerTraffic)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
