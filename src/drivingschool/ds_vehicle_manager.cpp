/*
 * Passes a trigger contact with a failure volume on to the controller's gameOver; without a
 * controller the contact has no effect.
 */
#include "drivingschool/ds_vehicle_manager.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/physics/collider.h"

namespace game {

void DS_VehicleManager::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag(kLevelFailedTag)) return;
  if (DS_GameController* controller = DS_GameController::instance.get()) controller->gameOver();
}

}  // namespace game
