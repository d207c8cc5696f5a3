// What the object model costs per frame, and how fast routines resume.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/animator.h"

namespace {
using namespace platform;

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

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
    for (auto& o : objects) {
      if (o->enabled) o->Update();
    }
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
    for (auto& o : objects) {
      if (o->enabled) o->Update();
    }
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

// A tenth of a scene of N objects destroyed one by one, then the frame that
// closes the holes: the same per object however big the scene.
void BM_DestroyTenthOfScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();
    std::vector<GameObject*> made;
    made.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) made.push_back(CreateGameObject("O"));
    state.ResumeTiming();
    for (int i = 0; i < n; i += 10) DestroyImmediate(made[static_cast<std::size_t>(i)]);
    Engine::Get().Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * (n / 10));
  Engine::Reset();
}
BENCHMARK(BM_DestroyTenthOfScene)->Arg(1000)->Arg(10000)->Arg(40000);

// 400 walking figures' animators, four limbs each, half of them standing at
// rest (a held pose) and half swinging their limbs, their walking flag set by
// name every frame as the game's walkers do.
void BM_Animators400Figures(benchmark::State& state) {
  Engine::Reset();
  Log::SetEcho(false);
  using P = TransformCurve::Property;
  const char* limbs[] = {"ArmL", "ArmR", "LegL", "LegR"};
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Walking");
  AnimatorState& rest = c->AddState("Rest", 1.0f, true);
  for (const char* limb : limbs) rest.Curve(limb, P::LocalEulerAngles, {{0.0f, Vec3{0.0f}}});
  AnimatorState& walk = c->AddState("Walk", 1.0f, true);
  for (const char* limb : limbs) {
    walk.Curve(limb, P::LocalEulerAngles,
               {{0.0f, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1.0f, {-30, 0, 0}}});
  }
  c->AddTransition("Rest", "Walk").If("Walking");
  c->AddTransition("Walk", "Rest").IfNot("Walking");
  std::vector<Animator*> animators;
  for (int i = 0; i < 400; ++i) {
    GameObject* figure = CreateGameObject("Figure");
    for (const char* limb : limbs) CreateGameObject(limb, &figure->transform());
    auto* animator = figure->AddComponent<Animator>();
    animator->runtimeAnimatorController = c;
    animators.push_back(animator);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < animators.size(); ++i) animators[i]->SetBool("Walking", i % 2 == 1);
    Engine::Get().Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(animators.size()));
  Engine::Reset();
}
BENCHMARK(BM_Animators400Figures);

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
