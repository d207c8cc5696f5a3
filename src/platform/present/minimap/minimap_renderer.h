#pragma once
// The HUD minimap: which minimap camera's picture it shows and the UI image
// it draws into. Shown and hidden by activating its object.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/present/material.h"
#include "platform/present/minimap/minimap_camera.h"

namespace platform {

/// Shows a minimap camera's picture in a HUD image.
class MinimapRenderer : public Behaviour {
 public:
  /// The camera whose picture is shown (the player bus's, bound once the bus exists).
  Ref<MinimapCamera> minimapCamera;
  /// The path of the UI image the picture is drawn into ("Canvas/HUD/Minimap/Map").
  std::string targetImage;
  /// Overlay: the player's arrow at the centre of the map.
  bool showPlayerIcon = true;

  void SetCamera(MinimapCamera* camera) { minimapCamera = camera; }
  /// The picture to draw; empty without a camera or a texture.
  RenderTexturePtr texture() const;
  /// On screen: active, enabled and showing a camera.
  bool visible() const;
};

}  // namespace platform
