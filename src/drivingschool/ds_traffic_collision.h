#pragma once
// On every driving-school bus: a traffic car the bus touches shakes the camera
// and is put off the road. The school charges nothing for it.
#include "platform/core/platform.h"

namespace game {

/// Throws a touched traffic car out of the bus's way.
class DS_TrafficCollision : public platform::Behaviour {
 public:
  static constexpr const char* kTrafficCarTag = "TrafficCar";
  /// Where a touched car is put; the traffic brings it back onto a lane.
  static inline const platform::Vec3 kOffRoad{0.0f, 2.0f, 0.0f};

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
