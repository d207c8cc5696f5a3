/*
 * Reads the bound camera's texture on every call, so a replaced texture is picked up at once.
 */
#include "platform/present/minimap/minimap_renderer.h"

namespace platform {

RenderTexturePtr MinimapRenderer::texture() const {
  MinimapCamera* cam = minimapCamera.get();
  return cam ? cam->renderTexture : nullptr;
}

bool MinimapRenderer::visible() const { return isActiveAndEnabled() && minimapCamera; }

}  // namespace platform
