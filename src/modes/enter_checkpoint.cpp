/*
 * Counts a vehicle's pass once per enabling, and tells the parent chain to move on before hiding
 * itself.
 */
#include "modes/enter_checkpoint.h"

#include "modes/checkpoints_loader.h"
#include "modes/trigger_body.h"

namespace game {

void enterCheckpoint::OnEnable() {
  // Enabling the object again makes the checkpoint ready to be passed anew.
  passed_ = false;
  platform::Transform* parent = transform().parent();
  checkpoints = parent ? parent->gameObject().GetComponent<CheckpointsLoader>() : nullptr;
}

void enterCheckpoint::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& object = BodyObject(other);
  if (object.CompareTag("Player") || object.CompareTag("Truck") || object.CompareTag("PlayerCar")) {
    CheckpointCompleted();
  }
}

void enterCheckpoint::CheckpointCompleted() {
  // Several colliders of one vehicle may arrive in the same step: it counts once.
  if (passed_ || !gameObject().activeInHierarchy()) return;
  // Set before the actions run, so an action that leads back here does not advance the chain
  // twice.
  passed_ = true;
  onCheckpointEnter.Invoke();
  if (CheckpointsLoader* chain = checkpoints.get()) chain->changeTarget();
  gameObject().SetActive(false);
}

}  // namespace game
