#pragma once
// Pictures of the game without a window on screen: a hidden window's GL
// context and a frame renderer, made on first use and kept for the run. The
// screenshot command of a headless run, the tests and the benchmarks use it.
#include <memory>
#include <string>

#include "platform/sdl/png_writer.h"

namespace platform::sdl {

class FrameRenderer;
class GlContext;

class OffscreenRenderer {
 public:
  /// The renderer, opened on first use; null (with the reason in `error`) without a GL context.
  static OffscreenRenderer* Get(std::string* error);
  /// Closes the context (before SDL shuts down); the next Get opens a new one.
  static void Shutdown();

  /// The current state of the loaded scenes, `width` x `height` pixels.
  Picture Render(int width, int height);

  GlContext& context() { return *context_; }
  FrameRenderer& renderer() { return *renderer_; }

  ~OffscreenRenderer();

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<FrameRenderer> renderer_;
};

/// Renders the loaded scenes at the screen's size (Screen::width x height) and writes a PNG.
bool SaveScreenshot(const std::string& path, std::string* error);

}  // namespace platform::sdl
