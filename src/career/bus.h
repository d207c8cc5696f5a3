#pragma once
// The player bus at a career stop: entering a stop volume takes the bus out of
// the player's hands, glides it onto the stop, opens the door and sends the
// cast in or out one after another; the last one to arrive closes the door,
// hands the bus back and tells the level director to arm the next stop.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/text_mesh.h"

namespace platform {
class VehicleCamera;
}  // namespace platform

namespace game {

class Passenger;
class PassengerQueue;

/// One boarding route: from the kerb through one door to the seats.
struct Gate {
  std::vector<platform::Ref<platform::Transform>> waypoints;
};

/// Turns the bus's arrival at a stop volume into the scripted boarding or exiting scene.
class Bus : public platform::Behaviour {
 public:
  static constexpr const char* kBoardingStopTag = "BoardingStop";
  static constexpr const char* kUnboardingStopTag = "UnboardingStop";
  static constexpr const char* kGateParameter = "opengate";
  static constexpr float kFetchCastDelay = 1.0f;
  static constexpr float kBoardingSpacing = 1.2f;
  static constexpr float kExitingSpacing = 1.5f;
  static constexpr float kAfterStopDelay = 0.5f;
  static constexpr const char* kFetchCastCall = "FetchCast";
  static constexpr const char* kAfterStopCall = "AfterStop";

  /// The door animator; "opengate" true opens it, false closes it.
  platform::Ref<platform::Animator> Gate;
  platform::Ref<PassengerQueue> passengerQueue;
  std::vector<game::Gate> boardingGates;
  /// The exit route, from inside the bus to the kerb.
  std::vector<platform::Ref<platform::Transform>> unboardingWaypoints;
  platform::Ref<platform::GameObject> passengerCam;
  std::vector<platform::Ref<Passenger>> allPassengers;
  /// Seat pose of each cast member inside the bus.
  std::vector<platform::Ref<platform::Transform>> InsideBusPositions;
  platform::Ref<platform::VehicleCamera> cam;
  /// The route sign over the windscreen; shows the next stop of the route.
  platform::Ref<platform::TextMesh> destinationSign;
  /// What the sign shows when no stop is armed (the bus's own destination).
  std::string homeDestination;
  /// Plays the door's hiss and thud as it opens and as it closes.
  platform::Ref<platform::AudioSource> doorSound;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// Called by each passenger at the end of its route; the last report releases the bus.
  void CheckPassengersReachedSeat();
  /// Puts `stop` on the destination sign (its home destination when empty).
  void ShowDestination(const std::string& stop);

  /// True from entering a stop volume until the release.
  bool atStop() const { return atStop_; }

 private:
  enum class StopKind { Boarding, Unboarding };

  void FetchCast();
  void EnterStop(platform::GameObject& volume, StopKind kind);
  void ChangeCamera();
  void SetGateOpen(bool open);
  void SetBodyKinematic(bool kinematic);
  platform::Routine BoardingSequence();
  platform::Routine ExitingSequence();
  /// With no cast member to wait for, no report will ever come: the stop ends as it begins.
  void ReleaseIfNobodyToWaitFor();

  bool atStop_ = false;
};

}  // namespace game
