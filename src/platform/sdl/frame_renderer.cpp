/*
 * Draws a whole frame into a given framebuffer: shadows and camera textures first, then the world,
 * then the flat layers on top. DrawWorld goes straight to the destination when it can, and
 * otherwise through the renderer's own buffers, which are stretched or resolved onto it.
 * RenderToImage sends the same frame to an offscreen framebuffer and reads it back. Buffers are
 * created at first use and reallocated when their size or sample count changes. Every call, the
 * destructor included, needs the GL context to be current.
 */
#include "platform/sdl/frame_renderer.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/present/camera.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/graphics_quality.h"
#include "platform/present/minimap/minimap_camera.h"
#include "platform/present/rain_drop_effect.h"
#include "platform/present/render_settings.h"
#include "platform/sdl/driving_controls.h"
#include "platform/sdl/gl_context.h"

namespace platform::sdl {

// Returns null when a part fails to start, and the half-built renderer is destroyed on the way
// out.
std::unique_ptr<FrameRenderer> FrameRenderer::Create(const GlContext& context, std::string* error) {
  std::unique_ptr<FrameRenderer> r(new FrameRenderer());
  r->resources_ = std::make_unique<GpuResources>();
  glGetIntegerv(GL_MAX_SAMPLES, &r->maxSamples_);
  // The scene receives addresses inside the renderer. They hold because the renderer lives on the
  // heap and only the owning pointer moves.
  if (!r->scene_.Init(context.shaderHeader(), r->resources_.get(), &r->fonts_, error))
    return nullptr;
  if (!r->painter_.Init(context.shaderHeader(), r->resources_->white(), &r->fonts_, error)) {
    // The prefix tells a failure of the painter from one of the scene.
    if (error) *error = "ui " + *error;
    return nullptr;
  }
  return r;
}

FrameRenderer::~FrameRenderer() {
  // A zero name means the buffer was never needed, so there is nothing to delete.
  if (offscreenFbo_) glDeleteFramebuffers(1, &offscreenFbo_);
  if (offscreenColor_) glDeleteRenderbuffers(1, &offscreenColor_);
  if (offscreenDepth_) glDeleteRenderbuffers(1, &offscreenDepth_);
  ReleaseTarget(world_);
  ReleaseTarget(resolved_);
}

void FrameRenderer::ReleaseTarget(WorldTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Clearing the names as well makes the next EnsureTarget create new buffers instead of using
  // deleted ones.
  t = WorldTarget{};
}

void FrameRenderer::EnsureTarget(WorldTarget& t, int width, int height, int samples) {
  // The early return leaves the current framebuffer binding alone while a rebuild changes it, so
  // callers bind the target themselves afterwards.
  if (t.fbo && t.width == width && t.height == height && t.samples == samples) return;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  // Colour and depth take the same sample count, without which the framebuffer would be
  // incomplete. A count of 0 gives plain storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  t.width = width;
  t.height = height;
  t.samples = samples;
}

void FrameRenderer::Render(GLuint fbo, int width, int height, const DrivingControls* controls) {
  // A window without area, such as a minimised one, skips the frame entirely.
  if (width <= 0 || height <= 0) return;
  resources_->BeginFrame();
  const GraphicsProfile& quality = GraphicsQuality::current();
  // Quality is applied before gathering and shadows, so the whole frame runs on one set of
  // settings.
  scene_.ApplyQuality(quality);
  scene_.Gather();
  std::vector<Camera*> cameras = Camera::allCameras();
  scene_.RenderShadows(Camera::main());

  // The counts restart here; the camera passes below add to them, while the shadow figure is taken
  // from the pass just finished.
  draws_ = DrawCounts{};
  draws_.shadow = scene_.shadowDraws();
  DrawTargetCameras(cameras);

  DrawWorld(fbo, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Camera viewports and a scaled world leave another viewport behind, and the flat layers need
  // the full size.
  glViewport(0, 0, width, height);
  painter_.Begin(width, height);
  // The layers go from back to front: drops and flashes lie under the driving controls, the UI
  // covers those, and the overlay is on top.
  DrawScreenEffects(width, height);
  Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  if (controls) controls->Draw(painter_, screen);
  ui_.Draw(painter_, *resources_, screen);
  DrawOverlay(height);
  painter_.End();
}

void FrameRenderer::DrawOverlay(int height) {
  if (overlay_.empty()) return;
  // A fortieth of the height, but at least 14 pixels: 1080 gives 27, and anything under 560 gives
  // 14.
  float size = std::max(14.0f, static_cast<float>(height) / 40.0f);
  int lines = 1 + static_cast<int>(std::count(overlay_.begin(), overlay_.end(), '\n'));
  // Halfway down the left edge: the driving HUDs keep their minimap and route guide in
  // the top left corner and the steering in the bottom left, so the figures cover neither.
  float boxHeight = size * 1.25f * static_cast<float>(lines) + size * 0.6f;
  // The box grows with the number of lines; three lines at size 27 need 27 * 1.25 * 3 + 16.2 =
  // 117.45 pixels.
  Rect box{8.0f, static_cast<float>(height) * 0.45f, size * 9.5f, boxHeight};
  painter_.Shape(box, Color{0.0f, 0.0f, 0.0f, 0.55f}, size * 0.3f);
  Rect inside{box.x + size * 0.4f, box.y + size * 0.3f, box.width - size * 0.8f, box.height};
  painter_.Text(overlay_, inside, size, false, Color::white(), TextPlacement{0.0f, 0.0f, false});
}

int FrameRenderer::TargetInterval(const Camera& camera) {
  return camera.GetComponent<MinimapCamera>() ? kMinimapInterval : kTargetInterval;
}

// Pictures other cameras show (minimap, rear view) first, so this frame's UI shows them
// fresh. While the game runs they are drawn at a fraction of the screen's rate: a mirror
// every other frame, the map from above every third (at 20 a second its slow turn and
// drift look the same), each picture a software renderer's pass of its own. A picture
// asked for again within the same frame (a test, a screenshot) is drawn again.
void FrameRenderer::DrawTargetCameras(const std::vector<Camera*>& cameras) {
  for (Camera* cam : cameras) {
    if (!cam->targetTexture) continue;
    RenderTarget* target = resources_->Target(cam->targetTexture);
    if (!target) continue;
    int last = cam->targetTexture->lastRenderedFrame;
    int age = Time::frameCount - last;
    // With an interval of 3, a picture drawn in frame 10 is kept through 11 and 12 and drawn again
    // in 13. A negative last frame, or a frame count lower than the last one, also draws.
    if (last >= 0 && age >= 1 && age < TargetInterval(*cam)) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    const ViewportRect& v = cam->rect;
    // The camera's rectangle is in fractions of the target, so it is turned into the target's
    // pixels and not the screen's.
    scene_.DrawCamera(
        *cam, static_cast<int>(v.x * target->width), static_cast<int>(v.y * target->height),
        static_cast<int>(v.width * target->width), static_cast<int>(v.height * target->height));
    draws_.targets += scene_.drawnObjects();
    cam->targetTexture->lastRenderedFrame = Time::frameCount;
  }
}

// Draws into whatever framebuffer is bound, so the caller chooses the destination. The clear
// covers the full area once, and parts that no camera's viewport reaches show the sky colour.
void FrameRenderer::DrawScreenCameras(int width, int height) {
  glViewport(0, 0, width, height);
  // A scissor left on would limit the clear to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  Color sky = RenderSettings::SkyColor();
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  // With depth writes off, the depth clear would have no effect.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* cam : Camera::allCameras()) {
    if (cam->targetTexture) continue;
    const ViewportRect& v = cam->rect;
    int x = static_cast<int>(std::clamp(v.x, 0.0f, 1.0f) * static_cast<float>(width));
    int y = static_cast<int>(std::clamp(v.y, 0.0f, 1.0f) * static_cast<float>(height));
    // The width is cut to what remains right of x: at x 0.25 a width of 0.9 becomes 0.75, so on
    // 1920 pixels the view starts at 480 and is 1440 wide. The height follows the same rule.
    int w = static_cast<int>(std::clamp(v.width, 0.0f, 1.0f - std::clamp(v.x, 0.0f, 1.0f)) *
                             static_cast<float>(width));
    int h = static_cast<int>(std::clamp(v.height, 0.0f, 1.0f - std::clamp(v.y, 0.0f, 1.0f)) *
                             static_cast<float>(height));
    scene_.DrawCamera(*cam, x, y, w, h);
    draws_.screen += scene_.drawnObjects();
  }
}

void FrameRenderer::DrawWorld(GLuint fbo, int width, int height) {
  const GraphicsProfile& quality = GraphicsQuality::current();
  float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
  // Rounded, and at least one pixel, so a tiny window still gets a valid buffer. At scale 0.75, a
  // width of 1366 becomes 1025.
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Bound before the query, since GL_SAMPLES describes the framebuffer that is bound.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLint own = 0;
  glGetIntegerv(GL_SAMPLES, &own);
  // Samples the screen's picture already has (a multisampled window) are not asked for twice.
  int samples = quality.msaaSamples > own ? std::min(quality.msaaSamples, maxSamples_) : 0;
  bool scaled = w != width || h != height;
  // At full size with no extra samples, the world is drawn in place, which saves a buffer and a
  // copy.
  if (!scaled && samples == 0) {
    DrawScreenCameras(width, height);
    lastWorld_ = {width, height, own};
    return;
  }
  EnsureTarget(world_, w, h, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, world_.fbo);
  DrawScreenCameras(w, h);
  GLuint source = world_.fbo;
  // The scissor also clips blits, and the camera passes may have left it on.
  glDisable(GL_SCISSOR_TEST);
  // A multisampled picture resolves at its own size into a plain one of the same format
  // (GL wants both for a resolve; the screen's format need not match), then goes on screen.
  if (samples > 0) {
    EnsureTarget(resolved_, w, h, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, world_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  // Stretching uses linear filtering, while an equal size is copied pixel for pixel. Only colour
  // is copied, so on this path later layers can't be tested against the world's depth.
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Keeps the size and samples the world was really drawn with, which can differ from those of the
  // screen.
  lastWorld_ = {w, h, samples};
}

void FrameRenderer::DrawScreenEffects(int width, int height) {
  auto h = static_cast<float>(height);
  for (const Ref<RainDropEffect>& ref : scene_.rainDrops()) {
    RainDropEffect* rain = ref.get();
    if (!rain) continue;
    float level = std::clamp(rain->intensity, 0.0f, 1.0f);
    for (const RainDropEffect::Drop& d : rain->drops()) {
      // A drop without a lifetime counts as finished; its alpha comes out as 0 and it is skipped.
      float life = d.lifetime > 0.0f ? d.age / d.lifetime : 1.0f;
      // Fades in over 0.12 seconds, holds until 70 percent of the life and is gone at its end.
      // Intensity scales this between half and full, so at full intensity a young drop aged 0.06
      // seconds has alpha 0.5.
      float a = std::clamp(d.age / 0.12f, 0.0f, 1.0f) * (1.0f - glm::smoothstep(0.7f, 1.0f, life)) *
                (0.5f + 0.5f * level);
      if (a <= 0.0f) continue;
      float r = std::max(1.5f, d.size * h);
      // Drop positions count y upwards from the bottom, while the painter counts it down from the
      // top.
      Vec2 c{d.position.x * static_cast<float>(width), (1.0f - d.position.y) * h};
      // A bead of water: a faint lens, a darker rim, a bright glint.
      painter_.Shape(Rect{c.x - r * 0.8f, c.y - r * 1.9f, r * 1.6f, r * 1.9f},
                     Color{0.8f, 0.86f, 0.95f, 0.07f * a}, r * 0.8f);
      painter_.Shape(Rect{c.x - r, c.y - r, 2.0f * r, 2.0f * r},
                     Color{0.78f, 0.85f, 0.95f, 0.16f * a}, r);
      painter_.Shape(Rect{c.x - r, c.y - r, 2.0f * r, 2.0f * r},
                     Color{0.04f, 0.06f, 0.09f, 0.3f * a}, r, std::max(1.0f, r * 0.18f));
      float g = r * 0.24f;
      painter_.Shape(Rect{c.x - r * 0.38f - g, c.y - r * 0.42f - g, 2.0f * g, 2.0f * g},
                     Color{1.0f, 1.0f, 1.0f, 0.55f * a}, g);
    }
  }
  for (const Ref<FeedbackPlayer>& ref : scene_.feedbacks()) {
    if (FeedbackPlayer* f = ref.get()) {
      // Painted after the drops, so a flash tints them along with the world.
      painter_.Fill(Rect{0.0f, 0.0f, static_cast<float>(width), h}, f->flashColor());
    }
  }
}

void FrameRenderer::EnsureOffscreen(int width, int height) {
  if (offscreenFbo_ && offscreenWidth_ == width && offscreenHeight_ == height) return;
  // Names are created once; a new size only gives them new storage.
  if (!offscreenFbo_) {
    glGenFramebuffers(1, &offscreenFbo_);
    glGenRenderbuffers(1, &offscreenColor_);
    glGenRenderbuffers(1, &offscreenDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, offscreenColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            offscreenDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  offscreenWidth_ = width;
  offscreenHeight_ = height;
}

Picture FrameRenderer::RenderToImage(int width, int height, const DrivingControls* controls) {
  if (width <= 0 || height <= 0) return {};
  EnsureOffscreen(width, height);
  Render(offscreenFbo_, width, height, controls);
  // Bound again after the frame, so the pixels read are those of the offscreen picture.
  glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo_);
  Picture image = ReadFramebuffer(width, height);
  // Leaves the default framebuffer bound, so later drawing doesn't land in the offscreen picture.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace platform::sdl
