#pragma once
// A cheap first answer to "could this sight ray meet a vehicle?" for the many
// figures that look ahead every frame. A vehicle here is what the figures
// stop for: a collider tagged "Player" or "TrafficCar", or one whose body's
// object is. The boxes the physics world keeps round those colliders are
// gathered once and used for as long as the world the queries see stays as
// it was (no step, no change waiting to join the world, no boxes renewed); a
// ray that crosses none of them cannot hit a vehicle, so it is never cast.
#include <cstddef>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

class PhysicsWorld;

class VehicleSight : public EngineSystem {
 public:
  /// False when the segment from `origin` along the unit `direction`, `length`
  /// long, crosses no box of a vehicle on `layerMask`; true means: cast the ray.
  [[nodiscard]] static bool MayMeetVehicle(const Vec3& origin, const Vec3& direction, float length,
                                           int layerMask);

  VehicleSight() { live_ = this; }
  ~VehicleSight() override {
    if (live_ == this) live_ = nullptr;
  }
  VehicleSight(const VehicleSight&) = delete;
  VehicleSight& operator=(const VehicleSight&) = delete;

  void FrameStart() override { valid_ = false; }
  void FixedStep(float /*dt*/) override { valid_ = false; }
  void AfterUpdate() override { valid_ = false; }
  void AfterRoutines() override { valid_ = false; }
  void AfterLateUpdate() override { valid_ = false; }
  void EndOfFrame() override { valid_ = false; }

 private:
  struct Box {
    Vec3 min;
    Vec3 max;
    int layerBits;
  };
  /// Whether the boxes still show the world the queries see; gathers them again if not.
  bool Ready();
  void Gather();
  [[nodiscard]] bool Crosses(const Vec3& origin, const Vec3& direction, float length,
                             int layerMask) const;

  // The engine's one sight while it lives: the many figures that look every
  // frame need not find it among the engine's systems each time.
  static inline VehicleSight* live_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  std::vector<Box> boxes_;  // by their smallest x
  float widest_ = 0.0f;     // the largest extent along x of any box
  bool valid_ = false;
  std::size_t staleBoxes_ = 0;
};

}  // namespace platform
