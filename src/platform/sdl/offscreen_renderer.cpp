#include "platform/sdl/offscreen_renderer.h"

#include "platform/present/ui/ui_screen.h"
#include "platform/sdl/frame_renderer.h"
#include "platform/sdl/gl_context.h"

namespace platform::sdl {
namespace {

// Lives until the process ends unless shut down: tearing the context down at exit would
// unload the GL driver underneath whatever it still holds.
std::unique_ptr<OffscreenRenderer>& Instance() {
  static auto* instance = new std::unique_ptr<OffscreenRenderer>();
  return *instance;
}

}  // namespace

OffscreenRenderer* OffscreenRenderer::Get(std::string* error) {
  auto& instance = Instance();
  if (instance) {
    instance->context_->MakeCurrent();
    return instance.get();
  }
  GlContextOptions options;
  options.title = "Kerbside (offscreen)";
  options.width = 64;
  options.height = 64;
  options.visible = false;
  options.resizable = false;
  options.vsync = false;
  options.samples = 0;
  std::unique_ptr<GlContext> context = GlContext::Create(options, error);
  if (!context) return nullptr;
  std::unique_ptr<FrameRenderer> renderer = FrameRenderer::Create(*context, error);
  if (!renderer) return nullptr;
  instance.reset(new OffscreenRenderer());
  instance->context_ = std::move(context);
  instance->renderer_ = std::move(renderer);
  return instance.get();
}

void OffscreenRenderer::Shutdown() { Instance().reset(); }

OffscreenRenderer::~OffscreenRenderer() {
  // The renderer's GPU objects go while their context is still current.
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  context_.reset();
}

Picture OffscreenRenderer::Render(int width, int height) {
  context_->MakeCurrent();
  return renderer_->RenderToImage(width, height, nullptr);
}

bool SaveScreenshot(const std::string& path, std::string* error) {
  OffscreenRenderer* r = OffscreenRenderer::Get(error);
  if (!r) return false;
  Picture image = r->Render(Screen::width, Screen::height);
  return WritePng(path, image, error);
}

}  // namespace platform::sdl
