#include "app/windowed_runner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/png_writer.h"
#include "platform/services/share.h"
#include "scenes/game_scenes.h"

namespace game::app {
namespace {

namespace sdl = platform::sdl;

/// "screenshot-20240131-142501.png" in the folder of the saves.
std::string ScreenshotPath() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path dir = platform::Application::persistentDataPath;
  std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n) {
    file = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return file.string();
}

bool WriteWindow(const std::string& path, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  sdl::Picture picture = sdl::ReadFramebuffer(width, height);
  std::string error;
  if (!sdl::WritePng(path, picture, &error)) {
    platform::Log::Error("The screenshot could not be saved: " + error);
    return false;
  }
  platform::Log::Info("Screenshot saved to " + path);
  return true;
}

/// Everything the window owns, torn down in the right order: sound first, then GL.
struct Window {
  std::unique_ptr<sdl::GlContext> context;
  std::unique_ptr<sdl::FrameRenderer> renderer;
  sdl::AudioMixer mixer;
  std::unique_ptr<sdl::AudioDevice> audio;
  sdl::DrivingControls controls;
  std::unique_ptr<sdl::InputMapper> input;

  ~Window() {
    audio.reset();
    input.reset();
    if (context) context->MakeCurrent();
    renderer.reset();
    context.reset();
  }

  void Resize() {
    glm::ivec2 pixels = context->drawableSize();
    glm::ivec2 points = context->windowSize();
    platform::Screen::width = std::max(1, pixels.x);
    platform::Screen::height = std::max(1, pixels.y);
    input->SetPixelScale(
        platform::Vec2{points.x > 0 ? static_cast<float>(pixels.x) / points.x : 1.0f,
                       points.y > 0 ? static_cast<float>(pixels.y) / points.y : 1.0f});
  }
};

}  // namespace

int RunWindowed(const Options& options) {
  // Touches and clicks arrive once each: no mouse events made from fingers, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Subsystems are counted: quitting ours leaves any other user of SDL in this process alone.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    std::cerr << "kerbside: SDL can't start: " << SDL_GetError() << "\n";
    return 1;
  }
  platform::Application::isHeadless = false;
  // A player who names no scene starts where the game starts: the first scene, the main menu.
  Options run = options;
  if (run.scene.empty()) run.scene = scenes::kBuildOrder.front();
  std::ostringstream why;
  if (int status = StartSession(run, why); status != 0) {
    std::cerr << why.str();
    // A player who started the game from the desktop sees no terminal: tell them in a box.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kerbside can't start", why.str().c_str(),
                             nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return status;
  }
  std::cerr << why.str();

  int status = 0;
  {
    Window w;
    sdl::GlContextOptions gl;
    gl.width = options.width;
    gl.height = options.height;
    gl.fullscreen = options.fullscreen;
    std::string error;
    w.context = sdl::GlContext::Create(gl, &error);
    if (w.context) w.renderer = sdl::FrameRenderer::Create(*w.context, &error);
    if (!w.context || !w.renderer) {
      std::cerr << "kerbside: can't open the game's window: " << error
                << "\nkerbside: the game also runs without one: kerbside --headless\n";
      EndSession(std::cerr);
      SDL_QuitSubSystem(SDL_INIT_EVENTS);
      return 1;
    }
    w.audio = sdl::AudioDevice::Open(w.mixer, &error);
    if (!w.audio) platform::Log::Warning("No sound: " + error);
    w.input = std::make_unique<sdl::InputMapper>(&w.controls);
    w.input->OpenDevices();
    w.Resize();
    platform::UiEventSystem::readsPointerInput = false;
    platform::Share::clipboardHook = [](const std::string& text) {
      return SDL_SetClipboardText(text.c_str()) == 0;
    };

    // A screenshot run is automation: fixed frame times for a repeatable picture, and no pausing.
    const bool automated = !options.screenshot.empty() || options.frames.has_value();
    const int frameLimit = options.frames.value_or(options.screenshot.empty() ? -1 : 1);
    auto& engine = platform::Engine::Get();
    // The first frame loads the starting scene; the counted frames show it.
    engine.Step(options.dt);

    bool paused = false;
    auto setPaused = [&](bool on) {
      if (on == paused || automated) return;
      paused = on;
      w.input->ReleaseAll();
      platform::Application::isPaused = on;
      platform::Engine::Get().NotifyPause(on);
      if (w.audio) w.audio->SetPaused(on);
    };

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    while (!platform::Application::quitRequested) {
      bool screenshotKey = false;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) platform::Application::Quit();
        if (e.type == SDL_WINDOWEVENT) {
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
              setPaused(true);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
              setPaused(false);
              break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              w.Resize();
              break;
            default:
              break;
          }
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND) setPaused(true);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) setPaused(false);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat)
          screenshotKey = true;
        if (!paused) w.input->Handle(e);
      }
      if (platform::Application::quitRequested) break;
      if (paused) {
        SDL_WaitEventTimeout(nullptr, 100);
        last = Clock::now();
        continue;
      }

      auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (automated) dt = options.dt;
      w.input->FrameStart(dt);
      engine.Step(dt);
      w.mixer.Capture();
      ++frame;

      w.context->MakeCurrent();
      int width = platform::Screen::width;
      int height = platform::Screen::height;
      w.renderer->Render(0, width, height, &w.controls);
      if (screenshotKey) WriteWindow(ScreenshotPath(), width, height);
      bool lastFrame = frameLimit > 0 && frame >= frameLimit;
      if (lastFrame && !options.screenshot.empty() &&
          !WriteWindow(options.screenshot, width, height)) {
        status = 1;
      }
      w.context->Swap();
      if (lastFrame) break;

      if (!automated) {
        int rate = platform::Application::targetFrameRate > 0
                       ? platform::Application::targetFrameRate
                       : 60;
        auto next = now + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(1.0 / rate));
        auto left = next - Clock::now();
        if (left > std::chrono::milliseconds(1)) {
          SDL_Delay(static_cast<Uint32>(
              std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        }
      }
    }
    platform::Share::clipboardHook = nullptr;
    if (!EndSession(std::cerr) && status == 0) status = 1;
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return status;
}

}  // namespace game::app
