/*
 * Keeps a list of cameras that have been enabled, reports which are live and in what order they
 * draw, and turns a camera's pose and lens into matrices. A camera joins the list in OnEnable and
 * stays there when disabled, so both queries test isActiveAndEnabled themselves. A world point
 * passes through the view matrix, then the projection, then the divide by w.
 */
#include "platform/present/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace platform {

std::vector<Ref<Camera>>& Camera::Registry() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

void Camera::OnEnable() {
  auto& cameras = Registry();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  // A camera enabled again is found here and keeps its first place, which settles ties in
  // allCameras and main.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

std::vector<Camera*> Camera::allCameras() {
  auto& cameras = Registry();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
  std::vector<Camera*> live;
  for (const auto& c : cameras) {
    if (c->isActiveAndEnabled()) live.push_back(c.get());
  }
  std::stable_sort(live.begin(), live.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return live;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (const auto& c : Registry()) {
    Camera* cam = c.get();
    if (!cam || !cam->isActiveAndEnabled()) continue;
    if (cam->CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

bool Camera::DrawsLayer(int layer) const {
  if (layer < 0 || layer > 31) return false;
  // The range check keeps the shift below 32, past which it is undefined. The default mask of -1
  // has every bit set, so layers 0 to 31 all draw.
  return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
}

float Camera::Aspect(float screenWidth, float screenHeight) const {
  // A render texture ignores both the screen size and rect. On a 1920x1080 screen with rect.width
  // 0.5 the result is 960 / 1080, about 0.89.
  float w = targetTexture ? static_cast<float>(targetTexture->width) : screenWidth * rect.width;
  float h = targetTexture ? static_cast<float>(targetTexture->height) : screenHeight * rect.height;
  return h > 0.0f ? w / h : 1.0f;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * aspect;
    return glm::orthoLH(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH(glm::radians(VerticalFieldOfView(aspect)), aspect, nearClipPlane,
                            farClipPlane);
}

// With fieldOfView 60 and keepWidthOfAspect 1.6, an aspect of 0.8 doubles the half-height from
// 0.577 to 1.155, giving about 98.2 degrees.
float Camera::VerticalFieldOfView(float aspect) const {
  if (keepWidthOfAspect <= 0.0f || aspect <= 0.0f || aspect >= keepWidthOfAspect) {
    return fieldOfView;
  }
  // The same half-width across at a unit's distance as a picture of the kept shape.
  float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthOfAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfHeight));
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Vec3 eye = t.position();
  // The world is left-handed (+X right of +Z forward), so the view is too: the
  // camera looks down its +Z and +X lands on the right of the picture.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix(aspect) * view;
  if (clip.w == 0.0f) return Vec3{0.5f, 0.5f, view.z};
  Vec3 ndc = Vec3(clip) / clip.w;
  // In perspective w is the depth ahead, so a point behind the camera gets mirrored x and y along
  // with a negative z; check z before using them.
  return Vec3{ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

}  // namespace platform
