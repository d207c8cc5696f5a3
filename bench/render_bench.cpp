// What one picture of the game costs at 1280 x 720 on whatever GL the machine
// has (Mesa's software renderer on CI): the whole frame, the world alone and
// the interface alone, for each scene worth looking at.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/light.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/offscreen_renderer.h"
#include "scenes/game_scenes.h"
#include "scenes/testing/render_test_ground.h"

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

}  // namespace

BENCHMARK_MAIN();
