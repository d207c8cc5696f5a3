#pragma once
// On every driving-school bus: touching a "LevelFailed" volume fails the level.
#include "platform/core/platform.h"

namespace game {

/// Ends the level as failed when the bus enters a volume tagged "LevelFailed".
class DS_VehicleManager : public platform::Behaviour {
 public:
  static constexpr const char* kLevelFailedTag = "LevelFailed";

  static inline platform::Ref<DS_VehicleManager> instance;

  void Awake() override { instance = this; }
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
