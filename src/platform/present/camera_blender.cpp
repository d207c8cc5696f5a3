/*
 * Chooses one virtual camera each LateUpdate and writes its viewpoint, or a mix on the way to it,
 * to the blender's own transform and Camera. Enabled virtual cameras register themselves in a
 * shared list, which Live searches by priority and then by stamp. The blender keeps the last shown
 * viewpoint in state_; a change of live camera copies it to from_, and later frames move from
 * there to the new camera's current State.
 */
#include "platform/present/camera_blender.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/present/camera.h"

namespace platform {

// Following comes first because the look-at direction is measured from the position it sets. A
// look-at target then overrides the rotation taken from the follow target.
CameraState VirtualCamera::State() {
  Transform& own = transform();
  if (Transform* f = follow.get()) {
    Vec3 offset = offsetInWorldSpace ? followOffset : f->rotation() * followOffset;
    own.SetPosition(f->position() + offset);
    own.SetRotation(f->rotation());
  }
  if (Transform* target = lookAt.get()) {
    Vec3 direction = target->position() + lookAtOffset - own.position();
    // A target at the camera's own position gives no direction to turn to, so the rotation stays
    // as it is.
    if (glm::length(direction) > 1e-5f) own.SetRotation(LookRotation(direction));
  }
  return CameraState{own.position(), own.rotation(), fieldOfView};
}

std::vector<Ref<VirtualCamera>>& VirtualCamera::Enabled() {
  static std::vector<Ref<VirtualCamera>> enabled;
  return enabled;
}

void VirtualCamera::OnEnable() {
  // Each enabling takes a fresh stamp, so switching a camera off and on puts it ahead of others of
  // equal priority.
  stamp_ = nextStamp_++;
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<VirtualCamera>& c) { return !c || c == this; });
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  auto& enabled = Enabled();
  // Dead entries must go first, since the loop uses each pointer without a null check.
  std::erase_if(enabled, [](const Ref<VirtualCamera>& c) { return !c; });
  for (const Ref<VirtualCamera>& ref : enabled) {
    VirtualCamera* cam = ref.get();
    if (!cam->isActiveAndEnabled()) continue;
    if (!best || cam->priority > best->priority ||
        (cam->priority == best->priority && cam->stamp_ > best->stamp_)) {
      best = cam;
    }
  }
  return best;
}

// At t = 0.5 EaseIn gives 0.25 * 1.5 = 0.375 and its mirror EaseOut gives 0.625, while HardIn
// gives 0.125 and HardOut 0.875.
float CameraBlender::Curve(BlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::Linear:
      return t;
    // Gentle at both ends.
    case BlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    // Leaves the old view gently and arrives at full speed.
    case BlendStyle::EaseIn:
      return t * t * (2.0f - t);
    // Leaves at full speed and settles gently on the new view.
    case BlendStyle::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f + t);
    case BlendStyle::HardIn:
      return t * t * t;
    case BlendStyle::HardOut:
      return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  }
  return t;
}

float CameraBlender::BlendProgress() const {
  if (!blending_ || blendTime_ <= 0.0f) return 1.0f;
  return std::clamp(blendElapsed_ / blendTime_, 0.0f, 1.0f);
}

void CameraBlender::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  if (!live) {
    // Nothing to show: leave the camera to whoever else drives it.
    live_.reset();
    blending_ = false;
    // With showing_ off, the next live camera appears at once instead of blending from a stale
    // state_.
    showing_ = false;
    return;
  }
  if (live != live_.get() || !showing_) {
    // The view blends from what the screen shows, even if the old camera is gone.
    bool blend = showing_ && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0.0f;
    live_ = live;
    blending_ = blend;
    if (blend) {
      // Start from what the screen shows now, so a blend that interrupts a blend does not jump.
      from_ = state_;
      blendTime_ = defaultBlend.time;
      // Time is not advanced on the frame of the change, so the built-in curves start exactly on
      // the old view.
      blendElapsed_ = 0.0f;
      blendStyle_ = defaultBlend.style;
      blendCurve_ = defaultBlend.customCurve;
    }
  } else if (blending_) {
    blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  }

  // Read again every frame, so a blend keeps heading for a moving camera while from_ stays fixed.
  CameraState target = live->State();
  // The small margin ends a blend whose summed frame times fall a hair short of blendTime_.
  if (blending_ && blendElapsed_ + static_cast<float>(kTimeEpsilon) < blendTime_) {
    float t = blendElapsed_ / blendTime_;
    float w = blendCurve_ ? blendCurve_(t) : Curve(blendStyle_, t);
    state_.position = glm::mix(from_.position, target.position, w);
    // Unclamped, so a custom curve that returns more than 1 overshoots in rotation as it does in
    // position.
    state_.rotation = SlerpUnclamped(from_.rotation, target.rotation, w);
    state_.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * w;
  } else {
    blending_ = false;
    state_ = target;
  }
  showing_ = true;

  transform().SetPositionAndRotation(state_.position, state_.rotation);
  if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = state_.fieldOfView;
}

}  // namespace platform
