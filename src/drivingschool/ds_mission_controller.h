#pragma once
// Creates the bus the player chose at the level's spawn point and hands it to
// the driving-school controller as the player bus.
#include "platform/core/platform.h"

namespace game {

/// Spawns the chosen bus each time it is enabled; decides whether the level has traffic.
class DS_MissionController : public platform::Behaviour {
 public:
  static inline platform::Ref<DS_MissionController> instance;

  bool isTrafficOn = false;
  platform::Ref<platform::Transform> _spawnPoint;
  platform::Ref<platform::GameObject> currentVehicle;

  void Awake() override { instance = this; }
  void OnEnable() override { GetVehicle(nullptr); }

  /// Replaces the controller's player bus with a new copy of the stored "SelectedBus".
  void GetVehicle(platform::GameObject* current);
};

}  // namespace game
