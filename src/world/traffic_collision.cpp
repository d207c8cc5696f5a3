/*
 * Two physics callbacks turn contacts into charges, and both end in AddExpenses, which keeps the
 * running total in the preferences store rather than in the component. The trigger path also
 * remembers earlier hits, through billed_.
 */
#include "world/traffic_collision.h"

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void TrafficCollision::AddExpenses(float amount) {
  const char* key = prefs_keys::kExpenses;
  platform::PrefsStore::SetFloat(key, platform::PrefsStore::GetFloat(key, 0.0f) + amount);
}

void TrafficCollision::OnTriggerEnter(platform::Collider& other) {
  if (!other.CompareTag("TrafficCar")) return;
  platform::Rigidbody* body = other.attachedRigidbody();
  platform::GameObject& car = body ? body->gameObject() : other.gameObject();
  double step = platform::Time::fixedTime;
  // Keyed by the body's object, so the colliders of one car share an entry. try_emplace leaves an
  // existing entry alone: an equal step means the car was already billed in this step, a different
  // one means a new hit.
  auto [it, fresh] = billed_.try_emplace(&car, step);
  if (!fresh && it->second == step) return;
  it->second = step;
  car.transform().SetPosition(kOffTheRoad);
  AddExpenses(kTrafficCarCost);
}

void TrafficCollision::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.collider) return;
  const platform::GameObject* hit = collision.gameObject;
  bool building = collision.collider->gameObject().layer == platform::Layers::Building ||
                  (hit && hit->layer == platform::Layers::Building);
  if (!building) return;
  AddExpenses(kBuildingCost);
}

}  // namespace game
