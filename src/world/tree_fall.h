#pragma once
// A street tree that the player's vehicle can knock over: it topples under
// the impact and its own weight, and is cleared away a few seconds later.
#include "platform/core/platform.h"

namespace platform {
struct Collision;
}

namespace game {

/// Lets a tree fall when the player's vehicle hits it, then removes it.
class TreeFall : public platform::Behaviour {
 public:
  /// The share of the vehicle's speed the tree takes up, and how high it is pushed.
  static constexpr float kPushShare = 0.6f;
  static constexpr float kPushHeight = 3.0f;
  /// Long enough for a physics step to have released the body.
  static constexpr float kReleaseSeconds = 0.05f;

  /// Seconds from the first hit to the tree's removal.
  float destroyDelay = 5.0f;
  bool hasFallen = false;

  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  platform::Routine Topple(platform::Vec3 push);
};

}  // namespace game
