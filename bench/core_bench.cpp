// What the object model costs per frame, and how fast routines resume.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/platform.h"

namespace {
using namespace platform;

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct Counter : Behaviour {
  long long ticks = 0;
  void Update() override { ++ticks; }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainCounter : PlainBase {
  long long ticks = 0;
  void Update() override { ++ticks; }
};

void BuildBehaviours() {
  Engine::Reset();
  Log::SetEcho(false);
  for (int i = 0; i < kCount; ++i) CreateGameObject("C")->AddComponent<Counter>();
  Engine::Get().Step(kFrame);  // everything started
}

void BM_EngineFrame10kBehaviours(benchmark::State& state) {
  BuildBehaviours();
  for (auto _ : state) Engine::Get().Step(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
  Engine::Reset();
}
BENCHMARK(BM_EngineFrame10kBehaviours);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop10k);

// Both loops timed side by side; `ratio` is engine frame time over plain loop time.
void BM_FrameOverheadRatio(benchmark::State& state) {
  BuildBehaviours();
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainCounter>());
  using Clock = std::chrono::steady_clock;
  Clock::duration engineTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    Engine::Get().Step(kFrame);
    auto t1 = Clock::now();
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    engineTime += t1 - t0;
    plainTime += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(engineTime.count()) /
                            static_cast<double>(std::max<long long>(1, plainTime.count()));
  Engine::Reset();
}
BENCHMARK(BM_FrameOverheadRatio);

struct Waiter : Behaviour {
  long long resumes = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++resumes;
    }
  }
  Routine Timed() {
    for (;;) {
      co_await Wait{0.05f};
      ++resumes;
    }
  }
};

// 10 000 routines waiting a frame and resuming, one frame per iteration.
void BM_Resume10kRoutines(benchmark::State& state) {
  Engine::Reset();
  Log::SetEcho(false);
  bool timed = state.range(0) == 1;
  GameObject* host = CreateGameObject("Host");
  auto* w = host->AddComponent<Waiter>();
  for (int i = 0; i < kCount; ++i) w->StartRoutine(timed ? w->Timed() : w->Loop());
  Engine::Get().Step(kFrame);
  long long before = w->resumes;
  for (auto _ : state) Engine::Get().Step(kFrame);
  state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(w->resumes - before) /
                                                       static_cast<double>(state.iterations()));
  Engine::Reset();
}
BENCHMARK(BM_Resume10kRoutines)->Arg(0)->ArgName("timedWait");
BENCHMARK(BM_Resume10kRoutines)->Arg(1)->ArgName("timedWait");

}  // namespace

BENCHMARK_MAIN();
