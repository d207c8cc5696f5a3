// What one picture of the game costs at 1280 x 720 on whatever GL the machine
// has (Mesa's software renderer on CI): the whole frame for each scene worth
// looking at, and the windowed career frame (the game's step and its picture
// in a window) beside its budget of a sixtieth of a second, with the draw
// calls of each pass beside theirs.
//
// With KERBSIDE_RENDER_PICTURES=DIR set, the windowed career frame takes pictures
// instead of timing: DIR/career_NN.png along level 1 as the autopilot drives it to
// the first stop, the same frames every run, so two builds' pictures can be compared
// (`compare -metric AE a.png b.png diff.png`).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "career/level_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/png_writer.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/autopilot.h"
#include "scenes/game_scenes.h"
#include "scenes/testing/render_test_ground.h"
#include "support/bench_career.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

platform::sdl::OffscreenRenderer* Renderer(benchmark::State& state) {
  // Software GL unless the caller chose otherwise: the numbers are comparable between machines.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  platform::sdl::OffscreenRenderer* r = platform::sdl::OffscreenRenderer::Get(&error);
  if (!r) state.SkipWithError(("no GL context: " + error).c_str());
  return r;
}

/// Loads `scene` and runs a second of frames so everything has woken and moved.
bool Load(benchmark::State& state, const char* scene) {
  platform::Engine::Reset();
  platform::Log::SetEcho(false);
  platform::SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  if (platform::SceneCatalog::IndexOf(scene) < 0) {
    state.SkipWithError((std::string(scene) + " is not a scene yet").c_str());
    return false;
  }
  platform::SceneManager::LoadScene(scene);
  platform::Engine::Get().StepFrames(60, 1.0f / 60.0f);
  platform::Screen::width = kWidth;
  platform::Screen::height = kHeight;
  return true;
}

void Frame(benchmark::State& state, const char* scene) {
  platform::sdl::OffscreenRenderer* r = Renderer(state);
  if (!r || !Load(state, scene)) return;
  for (auto _ : state) {
    r->renderer().RenderToImage(kWidth, kHeight, nullptr);
    glFinish();
  }
  state.SetLabel(r->context().description());
}

void BM_RenderTestGroundFrame(benchmark::State& state) {
  Frame(state, game::scenes::kRenderTestGround);
}
BENCHMARK(BM_RenderTestGroundFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderTestGroundNightFrame(benchmark::State& state) {
  platform::sdl::OffscreenRenderer* r = Renderer(state);
  if (!r || !Load(state, game::scenes::kRenderTestGround)) return;
  game::scenes::ApplyRenderTestGroundTimeOfDay(2);
  for (auto _ : state) {
    r->renderer().RenderToImage(kWidth, kHeight, nullptr);
    glFinish();
  }
}
BENCHMARK(BM_RenderTestGroundNightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderTestGroundWithoutShadowsFrame(benchmark::State& state) {
  platform::sdl::OffscreenRenderer* r = Renderer(state);
  if (!r || !Load(state, game::scenes::kRenderTestGround)) return;
  if (platform::Light* sun = platform::RenderSettings::sun.get())
    sun->shadows = platform::Light::Shadows::None;
  for (auto _ : state) {
    r->renderer().RenderToImage(kWidth, kHeight, nullptr);
    glFinish();
  }
}
BENCHMARK(BM_RenderTestGroundWithoutShadowsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CareerModeFrame(benchmark::State& state) { Frame(state, "CareerMode"); }
BENCHMARK(BM_CareerModeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Pictures of the windowed frame along the drive to the first stop, every `kPictureEvery`
/// frames: what a change to the renderer must leave as it was.
constexpr int kPictures = 8;
constexpr int kPictureEvery = 150;

bool TakePictures(platform::sdl::FrameRenderer& renderer, const std::string& dir,
                  std::string* error) {
  auto* director = game::LevelController::Instance.get();
  platform::GameObject* stop = director ? director->PickUpTrigger.get() : nullptr;
  if (!stop || !director->Player) {
    *error = "the level has no first stop";
    return false;
  }
  auto* pilot = director->Player->GetComponent<platform::Autopilot>();
  if (!pilot) pilot = director->Player->AddComponent<platform::Autopilot>();
  pilot->Drive(stop->transform(), 120.0f, stop->GetComponent<platform::Collider>());
  for (int n = 0; n < kPictures; ++n) {
    for (int i = 0; i < kPictureEvery; ++i) {
      platform::Engine::Get().Step(bench::kFrame);
      renderer.Render(0, kWidth, kHeight, nullptr);
    }
    char name[32];
    std::snprintf(name, sizeof(name), "/career_%02d.png", n);
    if (!platform::sdl::WritePng(dir + name, renderer.RenderToImage(kWidth, kHeight, nullptr),
                                 error)) {
      return false;
    }
  }
  return true;
}

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kDrawBudget = 150.0;

/// The career level as a player sees it: level 1 chosen on the menu and started, with the
/// scene's own traffic, its HUD and the minimap the bus carries; a window of 1280 x 720, the
/// game stepped a sixtieth of a second and drawn each frame, the picture swapped to the screen.
void WindowedCareerFrame(benchmark::State& state, bool instancing) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  platform::sdl::OffscreenRenderer::Shutdown();
  platform::sdl::GlContextOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.resizable = false;
  std::string error;
  std::unique_ptr<platform::sdl::GlContext> context =
      platform::sdl::GlContext::Create(options, &error);
  std::unique_ptr<platform::sdl::FrameRenderer> renderer =
      context ? platform::sdl::FrameRenderer::Create(*context, &error) : nullptr;
  if (!renderer) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  bench::FreshGame("kerbside-render-bench");
  platform::Screen::width = kWidth;
  platform::Screen::height = kHeight;
  platform::SceneManager::LoadScene(game::scenes::kCareerMode);
  platform::Engine::Get().Step(bench::kFrame);
  int cars = platform::TrafficSystem::instance ? platform::TrafficSystem::instance->carCount
                                               : bench::kTrafficCars;
  if (!bench::StartLevel(cars)) {
    state.SkipWithError("the career level did not start");
    return;
  }
  renderer->scene().SetInstancing(instancing);
  // A second and a half of frames first: the still city settles into its batches, the
  // shadows into their cache, the traffic and the walkers onto the streets.
  for (int i = 0; i < 90; ++i) {
    platform::Engine::Get().Step(bench::kFrame);
    renderer->Render(0, kWidth, kHeight, nullptr);
  }
  glFinish();
  if (const char* dir = std::getenv("KERBSIDE_RENDER_PICTURES"); dir && instancing) {
    std::string why;
    bool taken = TakePictures(*renderer, dir, &why);
    state.SkipWithError(taken ? ("pictures in " + std::string(dir)).c_str()
                              : ("no pictures: " + why).c_str());
    return;
  }
  double screen = 0.0, targets = 0.0, shadow = 0.0;
  double stepMs = 0.0, renderMs = 0.0, swapMs = 0.0;
  std::int64_t frames = 0;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  auto start = Clock::now();
  std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    auto t = Clock::now();
    platform::Engine::Get().Step(bench::kFrame);
    stepMs += since(t);
    t = Clock::now();
    renderer->Render(0, kWidth, kHeight, nullptr);
    renderMs += since(t);
    t = Clock::now();
    context->Swap();
    glFinish();
    swapMs += since(t);
    const platform::sdl::DrawCounts& d = renderer->lastDraws();
    screen += d.screen;
    targets += d.targets;
    shadow += d.shadow;
    ++frames;
  }
  double n = static_cast<double>(std::max<std::int64_t>(1, frames));
  double ms = since(start) / n;
  double draws = (screen + targets + shadow) / n;
  state.counters["frame_ms"] = ms;
  // Where a frame goes: the game's step, the renderer handing the picture to GL, and the
  // swap with the wait for GL to finish it.
  state.counters["step_ms"] = stepMs / n;
  state.counters["render_ms"] = renderMs / n;
  state.counters["swap_ms"] = swapMs / n;
  // The processor time of every thread (the software renderer's too) a frame: the work,
  // less swayed than the wall clock by what else the machine runs.
  state.counters["cpu_all_threads_ms"] =
      1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / n;
  state.counters["frame_limit_ms"] = kFrameBudgetMs;
  state.counters["frame_ratio"] = ms / kFrameBudgetMs;
  state.counters["draws"] = draws;
  state.counters["draws_screen"] = screen / n;
  state.counters["draws_second_camera"] = targets / n;
  state.counters["draws_shadow"] = shadow / n;
  state.counters["draws_limit"] = kDrawBudget;
  state.counters["draws_ratio"] = draws / kDrawBudget;
  state.SetLabel(context->description());
  renderer.reset();
  context.reset();
}
void BM_WindowedCareerFrame(benchmark::State& state) { WindowedCareerFrame(state, true); }
BENCHMARK(BM_WindowedCareerFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

/// The same frame with every moving part drawn on its own, as before instanced draws: the
/// two side by side show what instancing saves under the same load.
void BM_WindowedCareerFramePartByPart(benchmark::State& state) {
  WindowedCareerFrame(state, false);
}
BENCHMARK(BM_WindowedCareerFramePartByPart)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
