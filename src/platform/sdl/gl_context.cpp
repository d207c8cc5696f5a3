#include "platform/sdl/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/core/log.h"

namespace platform::sdl {
namespace {

struct Attempt {
  bool es;
  int samples;
};

const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

void SetAttributes(const Attempt& a) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE,
                      0);  // nothing draws with stencil; Mesa also leaks a multisampled one
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
}

bool InitVideo(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

}  // namespace

std::string GlContext::ShaderHeader(bool es) {
  if (!es) return "#version 330 core\n";
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
}

std::unique_ptr<GlContext> GlContext::Create(const GlContextOptions& options, std::string* error) {
  std::unique_ptr<GlContext> ctx(new GlContext());
  std::string why;
  // A hidden window needs no display: without one, SDL's offscreen driver still gives a context.
  bool triedOffscreen = false;
  for (;;) {
    if (!InitVideo(&why)) {
      if (options.visible || triedOffscreen) break;
      triedOffscreen = true;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      continue;
    }
    ctx->ownsVideo_ = true;

    std::vector<Attempt> attempts;
    for (bool es : {options.preferEs, !options.preferEs}) {
#if defined(__EMSCRIPTEN__)
      if (!es) continue;  // a browser's WebGL 2 is OpenGL ES 3.0 and nothing else
#endif
      if (options.samples > 0) attempts.push_back({es, options.samples});
      attempts.push_back({es, 0});
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    for (const Attempt& a : attempts) {
      SetAttributes(a);
      SDL_Window* window =
          SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           options.width, options.height, flags);
      if (!window) {
        why = SDL_GetError();
        continue;
      }
      SDL_GLContext gl = SDL_GL_CreateContext(window);
      if (!gl) {
        why = SDL_GetError();
        SDL_DestroyWindow(window);
        continue;
      }
      SDL_GL_MakeCurrent(window, gl);
      // A software renderer pays for every sample: smooth edges are not worth a third of the speed.
      std::string renderer = GlString(GL_RENDERER);
      bool software = renderer.find("llvmpipe") != std::string::npos ||
                      renderer.find("softpipe") != std::string::npos ||
                      renderer.find("swrast") != std::string::npos;
      if (a.samples > 0 && software) {
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        continue;
      }
      ctx->window_ = window;
      ctx->context_ = gl;
      ctx->es_ = a.es;
      ctx->header_ = ShaderHeader(a.es);
      if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
      if (!options.vsync) SDL_GL_SetSwapInterval(0);
      // An ES driver's version already starts "OpenGL ES".
      ctx->description_ = std::string(a.es ? "" : "OpenGL ") + GlString(GL_VERSION) + " on " +
                          GlString(GL_RENDERER);
      Log::Info("Graphics: " + ctx->description_);
      return ctx;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ctx->ownsVideo_ = false;
    if (options.visible || triedOffscreen) break;
    triedOffscreen = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (error) *error = "no OpenGL 3.3 or OpenGL ES 3.0 context: " + why;
  return nullptr;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlContext::windowSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform::sdl

// The session bus library SDL's video starts keeps one buffer to the end of the process;
// it is the system's, not the game's, and would fail every sanitized run that opens a window.
// (GCC says it sanitizes addresses with a macro, clang with a feature test.)
#if defined(__SANITIZE_ADDRESS__)
#define KERBSIDE_SUPPRESS_DBUS_LEAK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERBSIDE_SUPPRESS_DBUS_LEAK 1
#endif
#endif
#if defined(KERBSIDE_SUPPRESS_DBUS_LEAK)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
