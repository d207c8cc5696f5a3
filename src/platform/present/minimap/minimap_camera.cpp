/*
 * Turns a camera into a top-down map view that tracks a transform. Awake settles the target, the
 * texture and the camera, then registers for presentation ticks. Each tick reruns Follow, which
 * copies the public settings to the camera again, so a changed field shows up on the next tick.
 */
#include "platform/present/minimap/minimap_camera.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace platform {

void MinimapCamera::Awake() {
  if (!target && transform().parent()) target = transform().parent();
  if (!renderTexture && createRenderTexture) {
    renderTexture = std::make_shared<RenderTexture>("MinimapTexture", textureSize, textureSize);
  }
  Camera* cam = GetComponent<Camera>();
  if (!cam) cam = gameObject().AddComponent<Camera>();
  cam->orthographic = true;
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color{0.12f, 0.14f, 0.16f, 1.0f};
  cam->depth = -10.0f;
  camera_ = cam;
  PresentSystem::Get().Register(*this, *this);
  Follow();
}

void MinimapCamera::Follow() {
  if (Camera* cam = camera_.get()) {
    cam->orthographicSize = orthographicSize;
    cam->cullingMask = cullingMask;
    cam->targetTexture = renderTexture;
  }
  Transform* t = target.get();
  if (!t) return;
  Vec3 p = t->position();
  float yaw = 0.0f;
  if (rotateWithTarget) {
    Vec3 f = t->forward();
    // The yaw uses the heading flattened to the ground: forward (1, 0, 0) gives atan2(1, 0), 90
    // degrees. A target facing straight up or down has none, so yaw stays 0.
    if (std::fabs(f.x) + std::fabs(f.z) > 1e-6f) yaw = glm::degrees(std::atan2(f.x, f.z));
  }
  // Looking down (+90 pitch) with the heading's yaw: the target's forward is up on the map.
  transform().SetPositionAndRotation(p + Vec3{0.0f, height, 0.0f}, Euler(90.0f, yaw, 0.0f));
}

void MinimapCamera::PresentTick() { Follow(); }

}  // namespace platform
