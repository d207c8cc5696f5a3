#include "career/passengers.h"

#include <cstddef>

#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_sight.h"

namespace game {

namespace {

constexpr float kMinTurn = 1e-6f;

/// True when `direction` (made horizontal) is long enough to look along.
bool Horizontal(platform::Vec3 direction, platform::Vec3& out) {
  direction.y = 0.0f;
  if (glm::length(direction) <= kMinTurn) return false;
  out = glm::normalize(direction);
  return true;
}

}  // namespace

void Passengers::Awake() {
  instance = this;
  _animator = GetComponentInChildren<platform::Animator>();
  // The limbs stay triggers while the figure walks, so they neither collide nor block rays.
  // Until the figure goes limp they touch nothing the game listens to, so they ride
  // along switched off, bodies and all: a street of walkers then costs the physics
  // only their roots.
  for (platform::Collider* part : GetComponentsInChildren<platform::Collider>()) {
    if (&part->gameObject() == &gameObject()) continue;
    part->isTrigger = true;
    ragdolParts.emplace_back(part);
    part->SetEnabled(false);
    if (auto* limb = part->gameObject().GetComponent<platform::Rigidbody>())
      limb->SetEnabled(false);
  }
  SetWalking(true);
  // The walk animation is on from here, so the figure counts as walking: a
  // figure blocked from its first frame must still switch the animation off.
  idle = false;
}

// A figure that has gone limp stays where it fell: its root no longer walks the loop.
void Passengers::Update() {
  if (isRagdoll) return;
  if (targetWaypoints.empty()) return;
  if (currentWaypointIndex < 0 ||
      currentWaypointIndex >= static_cast<int>(targetWaypoints.size())) {
    return;
  }
  // Read once for the look and the step: nothing moves the figure in between.
  const platform::Transform& self = transform();
  const platform::Vec3 position = self.position();
  const platform::Quat rotation = self.rotation();
  if (VehicleInSight(position, rotation)) {
    StopMovement();
    return;
  }
  Walk(position, rotation);
}

bool Passengers::VehicleInSight(const platform::Vec3& position,
                                const platform::Quat& rotation) const {
  const platform::Vec3 eye = position + platform::Vec3{0.0f, kEyeHeight, 0.0f};
  const platform::Vec3 ahead = rotation * platform::kForward;
  // Most figures have no vehicle anywhere near: they need not cast the ray.
  if (!platform::VehicleSight::MayMeetVehicle(eye, ahead, kSightDistance,
                                              platform::LayerMask::kDefaultRaycastLayers)) {
    return false;
  }
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(eye, ahead, kSightDistance,
                                  platform::LayerMask::kDefaultRaycastLayers, &hit) ||
      !hit.collider) {
    return false;
  }
  const platform::GameObject& seen = hit.collider->gameObject();
  return seen.CompareTag("Player") || seen.CompareTag("TrafficCar");
}

void Passengers::StopMovement() {
  if (!idle) {
    SetWalking(false);
    idle = true;
  }
  // On every frame the way is blocked, as the walkers have always reported it.
  platform::Log::Info("Player in sight. Stopping movement.");
}

void Passengers::Walk(const platform::Vec3& from, const platform::Quat& rotation) {
  if (idle) {
    SetWalking(true);
    idle = false;
  }
  const auto index = static_cast<std::size_t>(currentWaypointIndex);
  const platform::Transform* waypoint = targetWaypoints[index].get();
  if (!waypoint) return;

  platform::Transform& self = transform();
  const platform::Vec3 goal = waypoint->position();
  const platform::Vec3 position =
      platform::MoveTowards(from, goal, movementSpeed * platform::Time::deltaTime);
  self.SetPosition(position);

  platform::Vec3 heading;
  if (Horizontal(goal - position, heading)) {
    self.SetRotation(platform::Slerp(rotation, platform::LookRotation(heading, platform::kUp),
                                     platform::Time::deltaTime * rotationSpeed));
  }

  if (glm::distance(position, goal) >= kArrivalDistance) return;
  ++currentWaypointIndex;
  if (currentWaypointIndex >= static_cast<int>(targetWaypoints.size())) currentWaypointIndex = 0;
  const platform::Transform* next =
      targetWaypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
  if (next && Horizontal(next->position() - position, heading)) {
    self.SetRotation(platform::LookRotation(heading, platform::kUp));
  }
}

void Passengers::TurnOnRagdoll() {
  if (isRagdoll) return;
  StopMovement();
  isRagdoll = true;
  if (auto* body = GetComponent<platform::Rigidbody>()) {
    body->useGravity = false;
    body->SetVelocity(platform::Vec3{0.0f});
  }
  if (auto* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
  if (_animator) _animator->SetEnabled(false);
  // Limb bodies are kinematic while the figure walks (a trigger on a free body
  // would drop through the road); releasing them is what lets the limbs fall.
  // A limb without a body of its own rides on the figure's body, which stays as it is.
  for (const platform::Ref<platform::Collider>& part : ragdolParts) {
    if (!part) continue;
    if (auto* own = part->gameObject().GetComponent<platform::Rigidbody>()) own->SetEnabled(true);
    part->SetEnabled(true);
    part->isTrigger = false;
    platform::Rigidbody* limb = part->attachedRigidbody();
    if (!limb) continue;
    if (&limb->gameObject() != &gameObject()) limb->isKinematic = false;
    limb->SetVelocity(platform::Vec3{0.0f});
  }
}

void Passengers::SetWalking(bool walking) {
  static const int id = platform::Animator::StringToHash(kWalkingParameter);
  if (_animator) _animator->SetBool(id, walking);
}

}  // namespace game
