#pragma once
// An SDL window with an OpenGL context: desktop GL 3.3 core where the driver
// has it, OpenGL ES 3.0 otherwise. A hidden window serves runs that only draw
// into pictures (screenshots of a headless run, tests, benchmarks).
#include <memory>
#include <string>

#include "platform/core/math.h"

struct SDL_Window;

namespace platform::sdl {

struct GlContextOptions {
  std::string title = "Kerbside";
  int width = 1280;
  int height = 720;
  bool visible = true;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  /// Multisampling of the window's own picture (0: none); dropped if the driver refuses it.
  int samples = 4;
  /// Try OpenGL ES 3.0 before desktop GL.
  bool preferEs = false;
};

class GlContext {
 public:
  /// Opens the window and its context; empty (and `error` set) when neither GL 3.3
  /// core nor GLES 3.0 is available or there is no display.
  static std::unique_ptr<GlContext> Create(const GlContextOptions& options, std::string* error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* window() const { return window_; }
  bool isEs() const { return es_; }
  /// The first lines every shader starts with for this context.
  const std::string& shaderHeader() const { return header_; }
  /// "OpenGL 3.3 (Mesa ...)" for logs.
  const std::string& description() const { return description_; }
  /// The window's picture in pixels (larger than its size on high-density screens).
  glm::ivec2 drawableSize() const;
  /// The window's size in screen points (what mouse events count in).
  glm::ivec2 windowSize() const;

  void MakeCurrent();
  void Swap();

  /// The shader header of a GLSL dialect: "#version 330 core" or "#version 300 es" with precisions.
  static std::string ShaderHeader(bool es);

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = false;
  bool ownsVideo_ = false;
  std::string header_;
  std::string description_;
};

}  // namespace platform::sdl
