/*
 * Hands the camera's render texture to one named property of the screen material, once at start.
 * Each of the three checks logs an error and leaves before the material is touched.
 */
#include "ui/minimap_texture_assigner.h"

namespace game {

void MinimapTextureAssigner::Start() {
  if (!minimapCamera) {
    platform::Log::Error("Minimap Camera is not assigned!");
    return;
  }
  if (!screenMaterial) {
    platform::Log::Error("Screen Material is not assigned!");
    return;
  }
  platform::RenderTexturePtr picture = minimapCamera->renderTexture;
  if (!picture) {
    platform::Log::Error("Minimap Camera does not have a Render Texture assigned!");
    return;
  }
  screenMaterial->SetTexture(texturePropertyName, picture);
  platform::Log::Info("Minimap Render Texture assigned to the screen material.");
}

}  // namespace game
