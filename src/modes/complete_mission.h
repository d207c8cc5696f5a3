#pragma once
// An open-world mission's finish point: the player's vehicle driving in completes
// the mission being played here.
#include "platform/core/platform.h"

namespace game {

/// The finish of a mission; its trigger volume (if any) is on the same object.
class CompleteMission : public platform::Behaviour {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
  /// Completes the current mission at this point.
  void MissionClear();
};

}  // namespace game
