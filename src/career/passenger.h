#pragma once
// One member of a career mission's cast: a figure that walks a route into the
// bus through a door, or out of it to the kerb, then reports to the bus and
// disappears until the level director places it again.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"

namespace game {

class Bus;

/// A cast member walking into or out of the player bus along a list of waypoints.
class Passenger : public platform::Behaviour {
 public:
  /// Boarding routes play their effect on reaching this waypoint (the fourth).
  static constexpr int kBoardingEffectWaypoint = 4;
  /// Exit routes play their effect on reaching this waypoint (the second).
  static constexpr int kExitingEffectWaypoint = 2;
  /// A waypoint closer than this counts as reached.
  static constexpr float kArrivalDistance = 0.1f;
  static constexpr float kFindBusDelay = 0.5f;
  static constexpr const char* kWalkingParameter = "IsWalking";
  static constexpr const char* kWalkingState = "Walking";

  bool isBoarding = false;
  bool isUnboarding = false;
  std::vector<platform::Ref<platform::Transform>> targetWaypoints;
  int currentWaypointIndex = 0;
  /// Units per second.
  float movementSpeed = 3.0f;
  float rotationSpeed = 5.0f;
  /// The route is finished: the seat is reached or the bus is left.
  bool reachedSeat = false;
  platform::Ref<Bus> bus;
  platform::Ref<platform::Animator> _animator;
  bool hasTriggeredParticles = false;
  /// The emitter on GameController's getOffParticle object.
  platform::Ref<platform::AudioSource> _audioSource;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// Starts walking into the bus along a copy of `waypoints`.
  void StartBoarding(const std::vector<platform::Ref<platform::Transform>>& waypoints);
  /// Starts walking out of the bus along a copy of `waypoints`.
  void StartExiting(const std::vector<platform::Ref<platform::Transform>>& waypoints);
  /// True while the animator plays its "Walking" state.
  bool IsMoving() const;

 private:
  void StartRoute(const std::vector<platform::Ref<platform::Transform>>& waypoints);
  void SetWalking(bool walking);
  void FaceHorizontally(const platform::Vec3& target);
  void ArriveAtWaypoint();
  void Seated();
  void LeftTheBus();
  void PlayBoardingEffect();
  void PlayExitingEffect();
  /// The bus to report to; looked up now when the delayed look-up has not run yet.
  Bus* ReportTarget();
};

}  // namespace game
