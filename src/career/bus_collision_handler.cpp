/*
 * Turns physics contacts of the bus into counted collisions. Solid contacts and traffic-car
 * triggers both go through Hit, which filters by layer and starts the dead time, while
 * CountCollision drives the dialogue and effects. The static count is read by the level's reward
 * calculation.
 */
#include "career/bus_collision_handler.h"

#include "career/game_controller.h"
#include "career/passenger_dialogue.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace game {

void BusCollisionHandler::Awake() { TotalTimesHit = 0; }

void BusCollisionHandler::OnCollisionEnter(const platform::Collision& collision) {
  Hit(collision.gameObject);
}

void BusCollisionHandler::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag(kTrafficCarTag)) return;
  // A car's collider may sit on a child object, so the layer is taken from the object that owns
  // the body.
  platform::Rigidbody* body = other.attachedRigidbody();
  Hit(body ? &body->gameObject() : &other.gameObject());
}

void BusCollisionHandler::Hit(const platform::GameObject* other) {
  if (!canDetectCollision) return;
  if (!other || !platform::LayerMask::Contains(collisionLayer, other->layer)) return;

  if (PassengerDialogue::_instance) {
    CountCollision();
  } else {
    platform::Log::Error("PassengerDialogue script not found!");
  }

  // Scheduled rather than a routine so the dead time also ends while the bus is switched off.
  canDetectCollision = false;
  Invoke(kDetectCall, kDeadTime, [this] { canDetectCollision = true; });
}

void BusCollisionHandler::CountCollision() {
  PassengerDialogue::_instance->TriggerCollisionDialogue();
  ++TotalTimesHit;
  GameController* game = GameController::instance.get();
  if (game && game->CrashParticle) game->CrashParticle->Play();
  // Shows at 3, 6, 9 and so on; the smoke below starts with the 11th collision.
  if (TotalTimesHit % kEmojiEvery == 0 && game && game->sadEmoji) game->sadEmoji->SetActive(true);
  if (TotalTimesHit > kSmokeAbove && Smoke && !Smoke->activeSelf()) Smoke->SetActive(true);
}

}  // namespace game
