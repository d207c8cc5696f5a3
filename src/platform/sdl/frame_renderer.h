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

/// Draw calls of one picture, by pass.
struct DrawCounts {
  int screen = 0;   ///< the screen's cameras
  int targets = 0;  ///< cameras drawing into render textures (rear view, minimap)
  int shadow = 0;   ///< the sun's shadow map
  int total() const { return screen + targets + shadow; }
};

class FrameRenderer {
 public:
  /// Frames between two pictures of a camera drawing into a render texture while the game
  /// runs: a rear view or mirror, and the minimap.
  static constexpr int kTargetInterval = 2;
  static constexpr int kMinimapInterval = 3;
  /// The interval of `camera`'s pictures.
  static int TargetInterval(const Camera& camera);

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
  /// Lines drawn in the top left corner over everything (the frame-time overlay); empty: none.
  void SetOverlay(std::string text) { overlay_ = std::move(text); }
  /// Draw calls of the last picture.
  const DrawCounts& lastDraws() const { return draws_; }
  /// The size and samples the last frame drew the world at (the screen's own when it drew there).
  glm::ivec3 lastWorldPicture() const { return lastWorld_; }

 private:
  FrameRenderer() = default;
  void DrawScreenEffects(int width, int height);
  void DrawOverlay(int height);
  void DrawTargetCameras(const std::vector<Camera*>& cameras);
  void EnsureOffscreen(int width, int height);

  /// A picture the world is drawn into before it goes on screen: smaller than the
  /// screen for a render scale below 1, multisampled where the quality level asks.
  struct WorldTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
  };
  static void EnsureTarget(WorldTarget& target, int width, int height, int samples);
  static void ReleaseTarget(WorldTarget& target);
  void DrawScreenCameras(int width, int height);
  /// Draws the screen's cameras into `fbo`, through a world target when the quality level asks.
  void DrawWorld(GLuint fbo, int width, int height);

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
  int maxSamples_ = 0;
  WorldTarget world_;     // where the world is drawn at its own size or samples
  WorldTarget resolved_;  // a multisampled world resolved before it is scaled
  glm::ivec3 lastWorld_{0};
  DrawCounts draws_;
  std::string overlay_;
};

}  // namespace platform::sdl
