#pragma once
// Shows the minimap camera's picture on a screen material (the cab's display).
#include <string>

#include "platform/core/platform.h"
#include "platform/present/material.h"
#include "platform/present/minimap/minimap_camera.h"

namespace game {

class MinimapTextureAssigner : public platform::Behaviour {
 public:
  platform::Ref<platform::MinimapCamera> minimapCamera;
  platform::MaterialPtr screenMaterial;
  std::string texturePropertyName = "_MainTex";

  /// Assigns once; a render texture replaced later is not followed.
  void Start() override;
};

}  // namespace game
