/*
 * Makes and withdraws a mission offer as the driven vehicle crosses the trigger. Both directions
 * use the same test for that vehicle, so the drag set on entry is undone by the same body on exit.
 * The answer is left to the open-world controller.
 */
#include "modes/game_play_mission.h"

#include "modes/open_world_controller.h"
#include "modes/trigger_body.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {
namespace {

/// The player's vehicle, driven by the player: tagged "Player" with an enabled controller.
platform::Rigidbody* DrivenPlayerBody(platform::Collider& other) {
  platform::GameObject& object = BodyObject(other);
  if (!object.CompareTag("Player")) return nullptr;
  auto* vehicle = object.GetComponent<platform::VehicleController>();
  // The tag alone is not enough: a vehicle whose controller is switched off gets no offer.
  if (!vehicle || !vehicle->isActiveAndEnabled()) return nullptr;
  return object.GetComponent<platform::Rigidbody>();
}

}  // namespace

void GamePlayMission::OnTriggerEnter(platform::Collider& other) {
  platform::Rigidbody* body = DrivenPlayerBody(other);
  if (!body) return;
  body->drag = OpenWorldController::kOfferDrag;
  if (OpenWorldController* controller = OpenWorldController::Instance.get()) {
    controller->ActivatePanel(Instruction, MissionId);
  }
}

void GamePlayMission::OnTriggerExit(platform::Collider& other) {
  platform::Rigidbody* body = DrivenPlayerBody(other);
  if (!body) return;
  body->drag = OpenWorldController::kFreeDrag;
  if (OpenWorldController* controller = OpenWorldController::Instance.get()) {
    // Only the panel goes away; the controller keeps this id as the last one offered until another
    // point replaces it.
    if (controller->MissionPanel) controller->MissionPanel->SetActive(false);
  }
}

}  // namespace game
