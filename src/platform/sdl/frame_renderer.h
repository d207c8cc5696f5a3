#pragma once
// One picture of the game: the cameras that draw into render textures first
// (minimap, rear view, mirrors), then the screen's cameras in depth order,
// then rain on the glass and screen flashes, the on-screen driving controls
// and the interface on top.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "platform/sdl/gpu_resources.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/ui_painter.h"
#include "platform/sdl/ui_renderer.h"

namespace platform::sdl {

class DrivingControls;
class GlContext;

class FrameRenderer {
 public:
  /// Builds the renderer for the current context; empty (with the reason) when a shader fails.
  static std::unique_ptr<FrameRenderer> Create(const GlContext& context, std::string* error);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// Draws the current state of the loaded scenes into framebuffer `fbo` (0: the window).
  void Render(GLuint fbo, int width, int height, const DrivingControls* controls);
  /// Draws into a picture of its own and reads it back (screenshots of a headless run, tests).
  Picture RenderToImage(int width, int height, const DrivingControls* controls);

  GpuResources& resources() { return *resources_; }
  SceneRenderer& scene() { return scene_; }

 private:
  FrameRenderer() = default;
  void DrawScreenEffects(int width, int height);
  void EnsureOffscreen(int width, int height);

  std::unique_ptr<GpuResources> resources_;
  FontTexture fonts_;
  SceneRenderer scene_;
  UiPainter painter_;
  UiRenderer ui_;
  GLuint offscreenFbo_ = 0;
  GLuint offscreenColor_ = 0;
  GLuint offscreenDepth_ = 0;
  int offscreenWidth_ = 0;
  int offscreenHeight_ = 0;
};

}  // namespace platform::sdl
