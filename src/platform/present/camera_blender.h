#pragma once
// Camera blending: virtual cameras describe viewpoints (a follow target with
// an offset, a look-at target, a field of view); the blender on the main
// camera shows the live one, the enabled virtual camera of highest priority
// (the one enabled last wins a tie), and eases from the previous viewpoint to
// a new one over the blend time.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Transform;

/// A viewpoint: where the camera is, where it looks and how wide.
struct CameraState {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  /// The camera sits at the follow target plus followOffset (in the target's
  /// own axes unless offsetInWorldSpace); without one, at its own transform.
  Ref<Transform> follow;
  /// The camera turns to look at this target plus lookAtOffset; without one it
  /// keeps its own rotation (or the follow target's, when it follows).
  Ref<Transform> lookAt;
  Vec3 followOffset{0.0f, 2.0f, -6.0f};
  bool offsetInWorldSpace = false;
  Vec3 lookAtOffset{0.0f};
  float fieldOfView = 60.0f;

  /// The viewpoint now; its own transform is moved there too.
  CameraState State();
  /// Order of enabling: the later one wins a priority tie.
  std::uint64_t activationStamp() const { return stamp_; }

  void OnEnable() override;
  void OnDisable() override;

  /// The live virtual camera, or null when none is enabled.
  static VirtualCamera* Live();

 private:
  static std::vector<Ref<VirtualCamera>>& Enabled();
  std::uint64_t stamp_ = 0;
  static inline std::uint64_t nextStamp_ = 1;
};

class CameraBlender : public Behaviour {
 public:
  enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

  struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;
    /// Replaces the style's curve when set: 0..1 in, 0..1 out.
    std::function<float(float)> customCurve;
  };

  /// The blend used whenever the live camera changes.
  BlendDefinition defaultBlend;
  /// Blends on unscaled time, so they run while the game is paused.
  bool ignoreTimeScale = false;

  void SetDefaultBlend(BlendStyle style, float time) { defaultBlend = {style, time, nullptr}; }

  /// The blended viewpoint written to the main camera this frame.
  const CameraState& State() const { return state_; }
  bool IsBlending() const { return blending_; }
  /// 0..1 through the blend under way (1 when none).
  float BlendProgress() const;
  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }

  /// The style's curve at t (0..1).
  static float Curve(BlendStyle style, float t);

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  CameraState state_;
  CameraState from_;
  bool showing_ = false;  // a virtual camera was shown last frame
  bool blending_ = false;
  float blendTime_ = 0.0f;
  float blendElapsed_ = 0.0f;
  BlendStyle blendStyle_ = BlendStyle::Cut;
  std::function<float(float)> blendCurve_;
};

}  // namespace platform
