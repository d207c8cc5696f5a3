#include "world/pedestrian.h"

#include <cstddef>

#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_sight.h"

namespace game {

namespace {

constexpr float kMinTurn = 1e-6f;

bool IsTag(const platform::GameObject* object, const char* tag) {
  return object && object->CompareTag(tag);
}

/// The object a collider belongs to as a vehicle: its body's object, else its own.
const platform::GameObject* Owner(const platform::Collider& collider) {
  if (const platform::Rigidbody* body = collider.attachedRigidbody()) return &body->gameObject();
  return &collider.gameObject();
}

bool IsPlayer(const platform::Collider& c) {
  return IsTag(Owner(c), "Player") || IsTag(&c.gameObject(), "Player");
}

bool IsTraffic(const platform::Collider& c) {
  return IsTag(Owner(c), "TrafficCar") || IsTag(&c.gameObject(), "TrafficCar");
}

/// What the sight ray may meet: everything but the figures themselves, which
/// stand inside their own limbs at eye height.
int SightMask() {
  return platform::LayerMask::kDefaultRaycastLayers &
         ~platform::LayerMask::Bit(platform::Layers::Pedestrian) &
         ~platform::LayerMask::Bit(platform::Layers::Ragdoll);
}

// A blocked figure stops its walk every frame: the names are hashed once, not on every call.
int WalkingId() {
  static const int id = platform::Animator::StringToHash(Pedestrian::kWalkingParameter);
  return id;
}

int ScaredId() {
  static const int id = platform::Animator::StringToHash(Pedestrian::kScaredParameter);
  return id;
}

}  // namespace

void Pedestrian::Awake() {
  _animator = GetComponentInChildren<platform::Animator>();
  for (platform::Collider* c : GetComponentsInChildren<platform::Collider>(true)) {
    ragdollColliders.emplace_back(c);
    if (&c->gameObject() != &gameObject()) c->isTrigger = false;
  }
  moving = true;
  SetBool(WalkingId(), true);
}

void Pedestrian::Update() {
  if (isRagdoll) return;
  if (targetWaypoints.empty() || currentWaypointIndex < 0 ||
      currentWaypointIndex >= static_cast<int>(targetWaypoints.size())) {
    return;
  }
  if (!moving) {
    StopWalking();
    return;
  }
  // Read once for the look and the step: nothing moves the figure in between.
  const platform::Transform& self = transform();
  const platform::Vec3 position = self.position();
  const platform::Quat rotation = self.rotation();
  if (VehicleInSight(position, rotation)) {
    StopWalking();
    return;
  }
  WalkStep(position, rotation);
}

bool Pedestrian::VehicleInSight() const {
  const platform::Transform& self = transform();
  return VehicleInSight(self.position(), self.rotation());
}

bool Pedestrian::VehicleInSight(const platform::Vec3& position,
                                const platform::Quat& rotation) const {
  const platform::Vec3 eye = position + platform::Vec3{0.0f, kEyeHeight, 0.0f};
  const platform::Vec3 ahead = rotation * platform::kForward;
  // Most figures have no vehicle anywhere near: they need not cast the ray.
  if (!platform::VehicleSight::MayMeetVehicle(eye, ahead, kSightDistance, SightMask())) {
    return false;
  }
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(eye, ahead, kSightDistance, SightMask(), &hit) || !hit.collider) {
    return false;
  }
  return IsPlayer(*hit.collider) || IsTraffic(*hit.collider);
}

void Pedestrian::StopWalking() {
  SetBool(WalkingId(), false);
  idle = true;
}

void Pedestrian::WalkStep(const platform::Vec3& from, const platform::Quat& rotation) {
  if (idle) {
    SetBool(WalkingId(), true);
    idle = false;
  }
  const platform::Transform* waypoint =
      targetWaypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
  if (!waypoint) return;
  platform::Transform& self = transform();
  const platform::Vec3 goal = waypoint->position();
  const platform::Vec3 position =
      platform::MoveTowards(from, goal, movementSpeed * platform::Time::deltaTime);
  self.SetPosition(position);

  const platform::Vec3 toGoal = goal - position;
  if (glm::length(toGoal) > kMinTurn) {
    const platform::Vec3 d = glm::normalize(toGoal);
    const platform::Vec3 flat{d.x, 0.0f, d.z};
    if (glm::length(flat) > kMinTurn) {
      self.SetRotation(platform::Slerp(rotation,
                                       platform::LookRotation(glm::normalize(flat), platform::kUp),
                                       platform::Time::deltaTime * rotationSpeed));
    }
  }
  if (glm::distance(position, goal) < kArrivalDistance) {
    ++currentWaypointIndex;
    if (currentWaypointIndex >= static_cast<int>(targetWaypoints.size())) currentWaypointIndex = 0;
  }
}

bool Pedestrian::Scares(const platform::Collider& other) const {
  return IsPlayer(other) || (IsTraffic(other) && !isRagdoll);
}

void Pedestrian::OnTriggerEnter(platform::Collider& other) {
  if (!Scares(other)) return;
  moving = false;
  StopWalking();
  if (Crying) Crying->SetActive(true);
  SetBool(ScaredId(), true);
  idle = true;
}

void Pedestrian::OnTriggerExit(platform::Collider& other) {
  if (!Scares(other)) return;
  SetBool(ScaredId(), false);
  moving = true;
  if (Crying) Crying->SetActive(false);
  idle = true;
}

void Pedestrian::OnCollisionEnter(const platform::Collision& collision) {
  if (isRagdoll || !IsTag(collision.gameObject, "Player")) return;
  GoLimp();
}

void Pedestrian::GoLimp() {
  platform::Log::Info(kRagdollLine);
  if (_animator) _animator->SetEnabled(false);
  for (platform::CapsuleCollider* c : gameObject().GetComponents<platform::CapsuleCollider>()) {
    c->SetEnabled(false);
  }
  for (const platform::Ref<platform::Collider>& c : ragdollColliders) {
    if (!c) continue;
    // The figure's own trigger is its scare volume, not a part of the body:
    // made solid it would be a wall round the fallen figure.
    const bool own = &c->gameObject() == &gameObject();
    const bool scareVolume = own && c->isTrigger;
    // Limbs may walk with their colliders and bodies off (they cost a street
    // full of people nothing then); the fallen figure needs them all.
    if (!own) {
      if (auto* limb = c->gameObject().GetComponent<platform::Rigidbody>()) limb->SetEnabled(true);
      c->SetEnabled(true);
    }
    if (platform::Rigidbody* body = c->attachedRigidbody()) body->isKinematic = false;
    if (!scareVolume) c->isTrigger = false;
  }
  // The root carries only the scare volume and the crying sign now: it stays
  // where the figure was hit instead of sailing on with the push of the impact.
  if (auto* body = GetComponent<platform::Rigidbody>()) {
    body->useGravity = false;
    body->SetVelocity(platform::Vec3{0.0f});
  }
  if (Crying) Crying->SetActive(false);
  isRagdoll = true;
  removalScheduled_ = true;
  platform::Destroy(&gameObject(), kRemoveDelay);
}

void Pedestrian::SetBool(int id, bool value) {
  if (_animator) _animator->SetBool(id, value);
}

}  // namespace game
