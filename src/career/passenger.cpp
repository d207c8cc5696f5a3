/*
 * Walks a figure along a list of waypoints, into the bus or out of it, and tells the bus when the
 * walk is over. StartBoarding and StartExiting set a direction flag and hand the list to
 * StartRoute; after that Update moves the figure and ArriveAtWaypoint advances the shared
 * currentWaypointIndex. Past the last waypoint, Seated or LeftTheBus clears the route, reports to
 * the bus and deactivates the object. Update does nothing while the index lies outside the list,
 * as it does once the route is cleared.
 */
#include "career/passenger.h"

#include <glm/geometric.hpp>

#include "career/bus.h"
#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/present/particle_system.h"

namespace game {

namespace {

/// The direction from `from` to `to` on the ground plane; zero when `to` is straight above or
/// below.
platform::Vec3 HorizontalDirection(const platform::Vec3& from, const platform::Vec3& to) {
  platform::Vec3 d = to - from;
  d.y = 0.0f;
  float length = glm::length(d);
  // Dividing by a length near zero would give a meaningless direction, so callers get an exact
  // zero vector and skip the turn.
  return length > 1e-6f ? d / length : platform::Vec3{0.0f};
}

bool IsZero(const platform::Vec3& v) { return v == platform::Vec3{0.0f}; }

}  // namespace

void Passenger::OnEnable() { _animator = GetComponentInChildren<platform::Animator>(); }

void Passenger::Start() {
  GameController* gc = GameController::instance.get();
  if (gc && gc->getOffParticle) {
    _audioSource = gc->getOffParticle->gameObject().GetComponent<platform::AudioSource>();
  }
  Invoke("FindBus", kFindBusDelay, [this] {
    LevelController* director = LevelController::Instance.get();
    if (director && director->Player) bus = director->Player->GetComponent<Bus>();
  });
}

void Passenger::StartBoarding(const std::vector<platform::Ref<platform::Transform>>& waypoints) {
  isBoarding = true;
  StartRoute(waypoints);
}

void Passenger::StartExiting(const std::vector<platform::Ref<platform::Transform>>& waypoints) {
  isUnboarding = true;
  StartRoute(waypoints);
}

// With an empty list the bus is called back and the object switched off before StartBoarding or
// StartExiting returns.
void Passenger::StartRoute(const std::vector<platform::Ref<platform::Transform>>& waypoints) {
  targetWaypoints = waypoints;
  currentWaypointIndex = 0;
  if (_animator) SetWalking(true);
  // A route without waypoints is over before it starts; finishing it at once
  // keeps the bus from waiting for a report that would never come.
  if (targetWaypoints.empty()) {
    if (isBoarding) {
      Seated();
    } else {
      LeftTheBus();
    }
  }
}

bool Passenger::IsMoving() const {
  return _animator && _animator->GetCurrentAnimatorStateInfo(0).IsName(kWalkingState);
}

void Passenger::SetWalking(bool walking) {
  if (_animator) _animator->SetBool(kWalkingParameter, walking);
}

void Passenger::FaceHorizontally(const platform::Vec3& target) {
  platform::Transform& t = transform();
  platform::Vec3 d = HorizontalDirection(t.position(), target);
  if (!IsZero(d)) t.SetRotation(platform::LookRotation(d, platform::kUp));
}

void Passenger::Update() {
  if (currentWaypointIndex < 0 ||
      currentWaypointIndex >= static_cast<int>(targetWaypoints.size())) {
    return;
  }
  platform::Transform& t = transform();
  const platform::Vec3 target =
      targetWaypoints[static_cast<std::size_t>(currentWaypointIndex)]->position();
  const float dt = platform::Time::deltaTime;

  const platform::Vec3 position = platform::MoveTowards(t.position(), target, movementSpeed * dt);
  t.SetPosition(position);

  platform::Vec3 d = HorizontalDirection(position, target);
  if (!IsZero(d)) {
    // Turns by a fraction of the remaining angle: at rotationSpeed 5 and a 0.02 s frame, a tenth
    // of it.
    t.SetRotation(platform::Slerp(t.rotation(), platform::LookRotation(d, platform::kUp),
                                  dt * rotationSpeed));
  }

  // Measured in all three axes, so a waypoint at the wrong height is not reached just by standing
  // under it.
  if (glm::distance(position, target) < kArrivalDistance) ArriveAtWaypoint();
}

void Passenger::ArriveAtWaypoint() {
  // From here the index equals the number of waypoints reached. A boarding route therefore needs
  // at least five to play its effect, because with four the end of the route is handled first and
  // returns.
  ++currentWaypointIndex;
  const bool boarding = isBoarding;
  if (currentWaypointIndex < static_cast<int>(targetWaypoints.size())) {
    FaceHorizontally(targetWaypoints[static_cast<std::size_t>(currentWaypointIndex)]->position());
  } else {
    if (boarding) {
      Seated();
    } else {
      LeftTheBus();
    }
    return;
  }
  if (hasTriggeredParticles) return;
  if (boarding && currentWaypointIndex == kBoardingEffectWaypoint) {
    PlayBoardingEffect();
  } else if (!boarding && isUnboarding && currentWaypointIndex == kExitingEffectWaypoint) {
    PlayExitingEffect();
  }
}

void Passenger::PlayBoardingEffect() {
  hasTriggeredParticles = true;
  GameController* gc = GameController::instance.get();
  if (gc && gc->getOnParticle) gc->getOnParticle->Play();
  // Start caches only the emitter on the get-off particle object, so boarding and exiting share
  // one sound source.
  if (_audioSource) _audioSource->Play();
}

void Passenger::PlayExitingEffect() {
  hasTriggeredParticles = true;
  GameController* gc = GameController::instance.get();
  if (gc && gc->getOffParticle) gc->getOffParticle->Play();
  if (_audioSource) _audioSource->Play();
}

Bus* Passenger::ReportTarget() {
  // Covers a route that ends within the 0.5 s before the delayed look-up, and one where that
  // look-up found nothing. A bus found here is kept for later reports.
  if (!bus) {
    LevelController* director = LevelController::Instance.get();
    if (director && director->Player) bus = director->Player->GetComponent<Bus>();
  }
  if (!bus) platform::Log::Warning("Passenger finished its route but found no bus to report to.");
  return bus.get();
}

void Passenger::Seated() {
  reachedSeat = true;
  hasTriggeredParticles = false;
  SetWalking(false);
  isBoarding = false;
  Bus* target = ReportTarget();
  if (target) transform().SetParent(&target->transform(), true);
  targetWaypoints.clear();
  // Called after the flags are set and the route is cleared, so the bus meets a passenger already
  // finished, and before the object is deactivated.
  if (target) target->CheckPassengersReachedSeat();
  gameObject().SetActive(false);
}

void Passenger::LeftTheBus() {
  reachedSeat = true;
  SetWalking(false);
  targetWaypoints.clear();
  isUnboarding = false;
  hasTriggeredParticles = false;
  if (Bus* target = ReportTarget()) target->CheckPassengersReachedSeat();
  gameObject().SetActive(false);
}

}  // namespace game
