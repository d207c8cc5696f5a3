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

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/game_session.h"
#include "app/web_page.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/present/audio/audio.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/frame_times.h"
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

/// One windowed run between its first and last frame. The desktop calls Frame in a
/// loop; the browser calls it once per animation frame.
class WindowedGame {
 public:
  explicit WindowedGame(const Options& options)
      : options_(options),
        // A screenshot run is automation: fixed frame times for a repeatable picture, and no
        // pausing.
        automated_(!options.screenshot.empty() || options.frames.has_value()),
        frameLimit_(options.frames.value_or(options.screenshot.empty() ? -1 : 1)),
        showTimes_(options.frameTimes) {}

  /// Opens the window, the renderer, sound and input, and steps the first frame, which
  /// loads the starting scene. False, with the reason in `error`, without a window.
  bool Open(std::string* error) {
    sdl::GlContextOptions gl;
    gl.width = options_.width;
    gl.height = options_.height;
    gl.fullscreen = options_.fullscreen;
    w_.context = sdl::GlContext::Create(gl, error);
    if (w_.context) w_.renderer = sdl::FrameRenderer::Create(*w_.context, error);
    if (!w_.context || !w_.renderer) return false;
    std::string why;
    w_.audio = sdl::AudioDevice::Open(w_.mixer, &why);
    if (!w_.audio) platform::Log::Warning("No sound: " + why);
    w_.input = std::make_unique<sdl::InputMapper>(&w_.controls);
    w_.input->OpenDevices();
    w_.Resize();
    platform::UiEventSystem::readsPointerInput = false;
    platform::Share::clipboardHook = [](const std::string& text) {
      return SDL_SetClipboardText(text.c_str()) == 0;
    };
    platform::Engine::Get().Step(options_.dt);
    last_ = Clock::now();
    return true;
  }

  /// Takes the events, steps the game and draws one picture. False once the run is over.
  bool Frame() {
    bool screenshotKey = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) platform::Application::Quit();
      if (e.type == SDL_WINDOWEVENT) WindowEvent(e.window.event);
      if (e.type == SDL_APP_WILLENTERBACKGROUND) SetPaused(true);
      if (e.type == SDL_APP_DIDENTERFOREGROUND) SetPaused(false);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat)
        screenshotKey = true;
      if (!paused_) w_.input->Handle(e);
    }
    if (platform::Application::quitRequested) return false;
    if (paused_) {
      last_ = Clock::now();
      return true;
    }

    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    frameStart_ = now;
    if (automated_) dt = options_.dt;
    w_.input->FrameStart(dt);
    times_.BeginStep();
    platform::Engine::Get().Step(dt);
    times_.EndStep();
    w_.mixer.Capture();
    ++frame_;
    if (platform::KeyBindingTable::PressedThisFrame("FrameTimes")) showTimes_ = !showTimes_;

    w_.context->MakeCurrent();
    int width = platform::Screen::width;
    int height = platform::Screen::height;
    w_.renderer->SetOverlay(showTimes_ ? times_.text() : std::string());
    times_.BeginRender();
    w_.renderer->Render(0, width, height, &w_.controls);
    times_.EndRender();
    if (screenshotKey) WriteWindow(ScreenshotPath(), width, height);
    bool lastFrame = frameLimit_ > 0 && frame_ >= frameLimit_;
    if (lastFrame && !options_.screenshot.empty() &&
        !WriteWindow(options_.screenshot, width, height)) {
      status_ = 1;
    }
    w_.context->Swap();
    return !lastFrame;
  }

  /// On the desktop, waits out the rest of the frame at the game's frame-rate cap (none when
  /// uncapped: the swap waits for the display), or while paused until an event may have come.
  void WaitForNextFrame() const {
    if (paused_) {
      SDL_WaitEventTimeout(nullptr, 100);
      return;
    }
    if (automated_) return;
    double period = FramePeriodSeconds(platform::Application::targetFrameRate);
    if (period <= 0.0) return;
    auto next = frameStart_ +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    auto left = next - Clock::now();
    if (left > std::chrono::milliseconds(1)) {
      SDL_Delay(
          static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
  }

  /// Ends the run: every component hears of the quit and the saved state is committed.
  int Close() {
    platform::Share::clipboardHook = nullptr;
    if (!EndSession(std::cerr) && status_ == 0) status_ = 1;
    return status_;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void WindowEvent(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:  // a browser tab put away
        SetPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        w_.Resize();
        break;
      default:
        break;
    }
  }

  void SetPaused(bool on) {
    if (on == paused_ || automated_) return;
    paused_ = on;
    w_.input->ReleaseAll();
    platform::Application::isPaused = on;
    platform::Engine::Get().NotifyPause(on);
    if (w_.audio) w_.audio->SetPaused(on);
  }

  Options options_;
  Window w_;
  bool automated_;
  int frameLimit_;
  bool showTimes_;  // the frame-time overlay, F3 (--frame-times starts with it on)
  sdl::FrameTimes times_;
  bool paused_ = false;
  Clock::time_point last_;
  Clock::time_point frameStart_;
  int frame_ = 0;
  int status_ = 0;
};

/// Starts SDL's events and the session; 0, or the exit status of a failed start.
int StartWindowed(const Options& options) {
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
  return 0;
}

/// The game in a window that failed to open: the session ends as it began.
int FailedWindow(const std::string& error) {
  std::cerr << "kerbside: can't open the game's window: " << error
            << "\nkerbside: the game also runs without one: kerbside --headless\n";
  EndSession(std::cerr);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return 1;
}

#if defined(__EMSCRIPTEN__)
std::unique_ptr<WindowedGame> webGame;

/// One animation frame of the page; after the last one the run ends as on the desktop.
void WebFrame() {
  bool more = webGame->Frame();
  WebFrameDone();
  if (more) return;
  emscripten_cancel_main_loop();
  webGame->Close();
  webGame.reset();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  WebFrameDone();
}
#endif

}  // namespace

double FramePeriodSeconds(int rate) {
  if (rate == 0) return 0.0;
  return 1.0 / (rate > 0 ? rate : 60);
}

int RunWindowed(const Options& options) {
  if (int status = StartWindowed(options); status != 0) return status;
#if defined(__EMSCRIPTEN__)
  // The browser owns the loop: main returns and the page calls a frame per animation frame.
  webGame = std::make_unique<WindowedGame>(options);
  std::string error;
  if (!webGame->Open(&error)) {
    webGame.reset();
    return FailedWindow(error);
  }
  StartWebLoop(&WebFrame);
  return 0;
#else
  int status = 0;
  {
    WindowedGame game(options);
    std::string error;
    if (!game.Open(&error)) return FailedWindow(error);
    while (game.Frame()) game.WaitForNextFrame();
    status = game.Close();
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return status;
#endif
}

}  // namespace game::app
