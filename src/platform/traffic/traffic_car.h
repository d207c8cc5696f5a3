#pragma once
// One car of the traffic: where it is on the road graph and how fast it goes.
// The TrafficSystem moves it; the car object carries the tag "TrafficCar", a
// kinematic Rigidbody, a solid BoxCollider, a slightly larger trigger
// BoxCollider and a child "Body" that scenes dress.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Rigidbody;

class TrafficCar : public Behaviour {
 public:
  int lane = -1;
  /// The lane taken at the end of this one.
  int nextLane = -1;
  /// Metres from the start of `lane`.
  float along = 0.0f;
  /// Crossing the junction from `lane` to `nextLane`.
  bool inCorner = false;
  float cornerDistance = 0.0f;
  float speed = 0.0f;  ///< m/s
  /// The junction (node id) this car may cross, or -1, and its way through it.
  int heldNode = -1;
  int heldFrom = -1;
  int heldTo = -1;
  /// Where the traffic last put the car; anything else moved it.
  Vec3 placed{0.0f};
  /// Seconds the car has stood still.
  float waited = 0.0f;
  /// Seconds the car has stood in front of the player's vehicle, held up by it.
  float blocking = 0.0f;
  /// The body the traffic gave the car, so it is not looked up again every step.
  Ref<Rigidbody> body;

  /// The pose the traffic last gave the car and the local pose the transform
  /// made of it under the parent it had then (with that parent's pose stamp):
  /// the same pose given again under an unmoved parent makes the same local
  /// pose, so a car that stands, or keeps its heading along a lane, is not
  /// written again.
  struct Posed {
    bool set = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    const void* parent = nullptr;
    std::uint32_t parentStamp = 0;
  };
  Posed posed;
};

}  // namespace platform
