#pragma once
// One control point of a spline with its two handles.
#include "platform/core/platform.h"

namespace game {

class SplineSegment : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> H1;
  platform::Ref<platform::Transform> H2;

  /// True when the point or either handle moved, turned or scaled since the last
  /// call (the first call always reports a change); clears all three flags.
  bool Changed();

 private:
  struct Pose {
    bool seen = false;
    const void* who = nullptr;
    platform::Vec3 position{0.0f};
    platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vec3 scale{1.0f};
  };
  static bool Moved(Pose& last, const platform::Transform* t);

  Pose point_;
  Pose h1_;
  Pose h2_;
};

}  // namespace game
