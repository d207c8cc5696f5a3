#pragma once
// The minimap's eye: a camera high above a target, looking straight down,
// drawing into its own render texture.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/present/camera.h"
#include "platform/present/material.h"
#include "platform/present/present_system.h"

namespace platform {

/// Follows its target from above and draws the map into renderTexture.
class MinimapCamera : public Behaviour, public PresentTickable {
 public:
  /// Followed; the parent object when left empty at wake-up.
  Ref<Transform> target;
  float height = 60.0f;
  float orthographicSize = 45.0f;
  /// Turn with the target so its heading points up the map.
  bool rotateWithTarget = true;
  /// The picture the minimap shows; made at wake-up (textureSize square) unless
  /// `createRenderTexture` is off or one is already set.
  RenderTexturePtr renderTexture;
  bool createRenderTexture = true;
  int textureSize = 256;
  /// Layers the minimap draws.
  int cullingMask = -1;

  /// The camera that draws the picture (added beside this component at wake-up).
  Camera* camera() const { return camera_.get(); }
  /// Puts the camera over the target now (done every frame after LateUpdate).
  void Follow();

  void Awake() override;
  void PresentTick() override;
  int presentOrder() const override { return 30; }

 private:
  Ref<Camera> camera_;
};

}  // namespace platform
