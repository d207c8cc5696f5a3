#include "career/passenger_collision_handler.h"

#include "career/passengers.h"
#include "platform/physics/collision.h"

namespace game {

// The mission cast is tagged "Passenger" too but carries no Passengers, so it is left alone.
void PassengerCollisionHandler::OnCollisionEnter(const platform::Collision& collision) {
  platform::GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Passenger")) return;
  if (auto* walker = other->GetComponent<Passengers>()) walker->TurnOnRagdoll();
}

}  // namespace game
