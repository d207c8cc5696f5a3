#pragma once
// A viewpoint: where the renderer looks from, into the screen or into a
// render texture (the minimap, the rear view).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/present/color.h"
#include "platform/present/material.h"

namespace platform {

/// A part of the screen in 0..1 units, from the lower left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

/// A viewpoint the renderer draws from, lowest depth first.
class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  float fieldOfView = 60.0f;  // vertical, degrees
  /// When above 0, a picture narrower than this width over height opens its vertical view
  /// until it shows as much across as a picture of this shape would: a phone held upright
  /// then still sees the whole of what the view is aimed at, not a slice of its middle.
  float keepWidthOfAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  /// Cameras draw lowest depth first, so a higher one draws over.
  float depth = 0.0f;
  /// Layers drawn: bit n for layer n.
  int cullingMask = -1;
  ViewportRect rect;
  /// Draw into this picture instead of the screen.
  RenderTexturePtr targetTexture;

  /// The enabled camera tagged "MainCamera" (the first made), else the first enabled camera.
  static Camera* main();
  /// Every enabled camera, lowest depth first (creation order among equals).
  static std::vector<Camera*> allCameras();

  bool DrawsLayer(int layer) const;
  /// Width over height for a target of this size (the render texture's own size when set).
  float Aspect(float screenWidth, float screenHeight) const;
  Mat4 projectionMatrix(float aspect) const;
  /// The vertical field of view, in degrees, a picture of `aspect` is drawn with.
  float VerticalFieldOfView(float aspect) const;
  /// World to camera space (left-handed like the world): the camera looks along its +Z.
  Mat4 worldToCameraMatrix() const;
  /// A world point in viewport units (0..1 across, 0..1 up) and its distance ahead in z.
  Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;

  void OnEnable() override;

 private:
  static std::vector<Ref<Camera>>& Registry();
};

}  // namespace platform
