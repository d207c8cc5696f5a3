#pragma once
// On the player bus: counts its collisions, makes the passengers complain and
// plays the crash effects. The count lowers the level's traffic-law reward.
#include "platform/core/platform.h"
#include "platform/physics/layers.h"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

namespace game {

/// Counts the bus's collisions with a dead time of 4.5 s after each one.
class BusCollisionHandler : public platform::Behaviour {
 public:
  static constexpr float kDeadTime = 4.5f;
  static constexpr const char* kTrafficCarTag = "TrafficCar";
  static constexpr const char* kDetectCall = "EnableCollisionDetection";
  /// Every this many counted collisions the sad emoji shows.
  static constexpr int kEmojiEvery = 3;
  /// Above this many counted collisions the bus smokes.
  static constexpr int kSmokeAbove = 10;

  /// Collisions of the current level; reset when a level's bus is spawned.
  static inline int TotalTimesHit = 0;

  /// Mask of the physics layers whose objects count as a collision (LayerMask bits).
  int collisionLayer = 0;
  bool canDetectCollision = true;
  /// Smoke on the bus.
  platform::Ref<platform::GameObject> Smoke;

  void Awake() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  /// A traffic car whose volume the bus comes into is a bump: the bus's traffic collision
  /// throws the car off the road at that moment, so its solid body never touches the bus.
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Hit(const platform::GameObject* other);
  void CountCollision();
};

}  // namespace game
