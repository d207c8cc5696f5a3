#pragma once
// Runs a scene's actions a set time after the player first drives into its
// trigger volume. It fires once.
#include "platform/core/platform.h"

namespace platform {
class Collider;
}

namespace game {

class DelayedTriggerEvent : public platform::Behaviour {
 public:
  float delay = 2.0f;
  platform::EventList onTriggerEvent;
  bool isTriggered = false;

  void Start() override;
  /// Only a collider that is itself tagged "Player" counts.
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Routine CheckDelay();
  platform::Routine Fire();
};

}  // namespace game
