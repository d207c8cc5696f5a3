/*
 * Handles trigger contacts with traffic cars only: it plays the controller's impulse if there is
 * one, then moves the car. The move does not depend on the controller.
 */
#include "drivingschool/ds_traffic_collision.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/physics/collider.h"
#include "platform/present/feedback/feedback_player.h"

namespace game {

void DS_TrafficCollision::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag(kTrafficCarTag)) return;
  DS_GameController* controller = DS_GameController::instance.get();
  if (controller && controller->impulse) controller->impulse->PlayFeedbacks();
  other.gameObject().transform().SetPosition(kOffRoad);
}

}  // namespace game
