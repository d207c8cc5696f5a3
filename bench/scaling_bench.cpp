// How the frame grows with the city's crowd: the benchmark city
// (support/bench_city.h) with the bus circling the plaza, the traffic system
// driving 0 to 160 cars on its road grid, and 0 to 80 walkers (figures with
// limbs, as the career's) walking round the blocks on the pavements. Each run
// reports the frame (1/60 s) and, against the empty city, the cost of one car
// or one walker: a regression in scaling shows as a per-car or per-walker cost
// that grows with the count. Times are the main thread's processor time, as
// in the speed table.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <string>

#include <time.h>

#include "career/passengers.h"
#include "platform/core/platform.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/figures.h"
#include "support/bench_city.h"

namespace {
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesMeasured = 600;
constexpr float kPavement = 6.0f;  // from a road line's centre, clear of the road and buildings

std::map<std::string, double> g_emptyFrameUs;

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// Walker `i` walks round block `i` of the grid (skipping the plaza), starting at a corner.
void AddWalker(int i, platform::Transform& parent) {
  const int blocks = bench::kRoads - 1;
  int block = (i * 7) % (blocks * blocks);
  float x0 = static_cast<float>(block % blocks) * bench::kSpacing + kPavement;
  float z0 = static_cast<float>(block / blocks) * bench::kSpacing + kPavement;
  float x1 = x0 + bench::kSpacing - 2.0f * kPavement;
  float z1 = z0 + bench::kSpacing - 2.0f * kPavement;
  const std::array<Vec3, 4> corners = {Vec3(x0, 0, z0), Vec3(x1, 0, z0), Vec3(x1, 0, z1),
                                       Vec3(x0, 0, z1)};
  platform::GameObject* route = platform::CreateGameObject("Route " + std::to_string(i), &parent);
  std::vector<platform::Ref<platform::Transform>> waypoints;
  for (const Vec3& c : corners) {
    platform::GameObject* p = platform::CreateGameObject("P", &route->transform());
    p->transform().SetPosition(c);
    waypoints.emplace_back(&p->transform());
  }
  game::scenes::FigureOptions options;
  options.ragdoll = true;
  platform::GameObject* figure = game::scenes::BuildFigure("W" + std::to_string(i), &parent,
                                                           game::scenes::FigureLookFor(i), options);
  figure->tag = "Passenger";
  // Spread along the first side, so the walkers of one block don't march in step.
  figure->transform().SetPosition(platform::Lerp(corners[0], corners[1], 0.1f * (i % 9)));
  auto* walker = figure->AddComponent<game::Passengers>();
  walker->targetWaypoints = std::move(waypoints);
  walker->currentWaypointIndex = 1;
  walker->movementSpeed = 1.4f;
}

/// The city with `cars` traffic cars and `walkers` walkers, everything come in.
platform::TrafficSystem* BuildCrowd(int cars, int walkers) {
  bench::BuildLayerCity();
  platform::RoadGraph::current =
      platform::RoadGraph::Grid(bench::kRoads, bench::kRoads, bench::kSpacing);
  platform::Engine::Get().BeginBuild();
  platform::GameObject* people = platform::CreateGameObject("Walkers");
  for (int i = 0; i < walkers; ++i) AddWalker(i, people->transform());
  auto* traffic = platform::CreateGameObject("Traffic")->AddComponent<platform::TrafficSystem>();
  traffic->carCount = cars;
  traffic->minPlayerDistance = 20.0f;
  traffic->spawnClearance = 8.0f;
  platform::Engine::Get().EndBuild();
  traffic->StartTraffic();
  platform::Engine::Get().StepFor(6.0, kFrame);  // the cars come in, the walkers set off
  return traffic;
}

void Measure(benchmark::State& state, const std::string& what, int count, int cars, int walkers) {
  platform::TrafficSystem* traffic = BuildCrowd(cars, walkers);
  double seconds = 0.0;
  for (auto _ : state) {
    double begin = Now();
    platform::Engine::Get().StepFrames(kFramesMeasured, kFrame);
    seconds += Now() - begin;
  }
  double frameUs = seconds * 1e6 / (static_cast<double>(state.iterations()) * kFramesMeasured);
  state.counters["frame_us"] = frameUs;
  state.counters["cars"] = static_cast<double>(traffic->cars().size());
  state.counters["walkers"] = walkers;
  if (count == 0) {
    g_emptyFrameUs[what] = frameUs;
  } else if (g_emptyFrameUs.contains(what)) {
    state.counters["us_per_" + what] = (frameUs - g_emptyFrameUs[what]) / count;
  }
  platform::Engine::Reset();
  platform::RoadGraph::current.Clear();
}

void BM_TrafficCars(benchmark::State& state) {
  int cars = static_cast<int>(state.range(0));
  Measure(state, "car", cars, cars, 0);
}
BENCHMARK(BM_TrafficCars)
    ->ArgName("cars")
    ->Arg(0)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Walkers(benchmark::State& state) {
  int walkers = static_cast<int>(state.range(0));
  Measure(state, "walker", walkers, 0, walkers);
}
BENCHMARK(BM_Walkers)
    ->ArgName("walkers")
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
