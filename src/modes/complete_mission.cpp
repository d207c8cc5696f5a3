#include "modes/complete_mission.h"

#include "modes/open_world_controller.h"
#include "platform/physics/collider.h"

namespace game {

void CompleteMission::OnTriggerEnter(platform::Collider& other) {
  if (other.CompareTag("Player")) MissionClear();
}

void CompleteMission::MissionClear() {
  if (OpenWorldController* controller = OpenWorldController::Instance.get()) {
    controller->CompleteMissionById(transform(), OpenWorldController::_missionId);
  }
}

}  // namespace game
