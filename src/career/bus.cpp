/*
 * Runs the scene at a career stop, from the bus touching a tagged volume to its release.
 * OnTriggerEnter picks the kind of stop, and EnterStop locks the bus, opens the door and starts a
 * routine that sends the cast off one at a time. CheckPassengersReachedSeat then ends the stop
 * once no member's reachedSeat flag is still false. The flag atStop_ spans the whole stop, so the
 * release runs once per stop. Outside free mode, Start and the delayed FetchCast supply the cast,
 * the queue and the camera.
 */
#include "career/bus.h"

#include <cctype>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "career/passenger.h"
#include "career/passenger_dialogue.h"
#include "career/passenger_queue.h"
#include "career/sitting_passengers.h"
#include "career/stop_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shell/game_mode.h"
#include "shell/prefs_keys.h"

namespace game {

void Bus::Start() {
  if (InGameMode(GameMode::Free)) return;
  Invoke(kFetchCastCall, kFetchCastDelay, [this] { FetchCast(); });
  if (LevelController* director = LevelController::Instance.get()) {
    passengerQueue = director->_passengerQueue;
  }
  if (GameController* gc = GameController::instance.get()) cam = gc->playerCamera;
}

// Rebuilds the list from the director, dropping null entries. Clearing first keeps a second fetch
// from listing a member twice.
void Bus::FetchCast() {
  if (LevelController* director = LevelController::Instance.get()) {
    allPassengers.clear();
    for (const platform::Ref<Passenger>& member : director->passengers) {
      if (member) allPassengers.push_back(member);
    }
  }
  SittingPassengers* sitting = GetComponent<SittingPassengers>();
  if (sitting && sitting->PassengersSitting) sitting->PassengersSitting->SetActive(true);
}

void Bus::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& volume = other.gameObject();
  if (volume.CompareTag(kBoardingStopTag)) {
    EnterStop(volume, StopKind::Boarding);
  } else if (volume.CompareTag(kUnboardingStopTag)) {
    EnterStop(volume, StopKind::Unboarding);
  }
}

namespace {

/// A cleared or failed level is final: no stop may start or end after it.
bool LevelIsOver() {
  GameController* gc = GameController::instance.get();
  return gc && gc->isLevelOver();
}

}  // namespace

void Bus::EnterStop(platform::GameObject& volume, StopKind kind) {
  if (LevelIsOver()) return;
  atStop_ = true;
  // Every member waits to be counted from the moment the stop begins: a quick
  // walker must not find the others still marked as arrived from the last stop.
  for (const platform::Ref<Passenger>& member : allPassengers) {
    if (member) member->reachedSeat = false;
  }

  // A driver's-seat view is left before the passenger camera takes over below.
  ChangeCamera();
  if (StopPlayer* stopper = StopPlayer::instance.get()) {
    stopper->StopPlayerKinematic(volume.transform());
  }
  // Set here for an exiting stop only, but the release clears it after either kind.
  if (kind == StopKind::Unboarding) SetBodyKinematic(true);
  SetGateOpen(true);
  StartRoutine(kind == StopKind::Boarding ? BoardingSequence() : ExitingSequence());
  if (passengerCam) passengerCam->SetActive(true);
  // The volume is switched off so that the same stop cannot trigger again.
  volume.SetActive(false);

  GameController* gc = GameController::instance.get();
  if (gc && gc->gamePlayPanel) gc->gamePlayPanel->SetActive(false);
  if (PassengerDialogue* dialogue = PassengerDialogue::_instance.get()) {
    if (kind == StopKind::Boarding) {
      dialogue->TriggerGettingOnDialogue();
    } else {
      dialogue->TriggerGettingOffDialogue();
    }
  }
  // Must stay last: with no cast it ends the stop at once, undoing the door, camera and panel
  // changes made above.
  ReleaseIfNobodyToWaitFor();
}

platform::Routine Bus::BoardingSequence() {
  // The routine walks a copy because it sleeps between members, and FetchCast may rebuild
  // allPassengers meanwhile.
  const std::vector<platform::Ref<Passenger>> cast = allPassengers;
  for (const platform::Ref<Passenger>& member : cast) {
    if (!member) continue;
    member->reachedSeat = false;
    if (passengerQueue) {
      passengerQueue->EnqueuePassenger(member.get());
      if (boardingGates.empty()) {
        platform::Log::Error("The bus has no boarding gates!");
        passengerQueue->DequeuePassenger({});
      } else {
        // With three gates last is 2, so the pick stays within the vector.
        const int last = static_cast<int>(boardingGates.size()) - 1;
        const game::Gate& gate =
            boardingGates[static_cast<std::size_t>(platform::Random::Range(0, last))];
        passengerQueue->DequeuePassenger(gate.waypoints);
      }
    }
    // Departures are staggered by 1.2 s: three members set off at 0, 1.2 and 2.4 s.
    co_await platform::Wait{kBoardingSpacing};
  }
}

// Waits before the first member too, so three members leave at about 1.5, 3 and 4.5 s. Each is
// made active and unparented before its exit route starts, so it no longer moves with the bus.
platform::Routine Bus::ExitingSequence() {
  co_await platform::Wait{kExitingSpacing};
  const std::vector<platform::Ref<Passenger>> cast = allPassengers;
  for (const platform::Ref<Passenger>& member : cast) {
    if (!member) continue;
    member->reachedSeat = false;
    if (passengerQueue) passengerQueue->EnqueuePassenger(member.get());
    member->gameObject().SetActive(true);
    member->transform().SetParent(nullptr, true);
    if (passengerQueue) passengerQueue->StartExitingPassenger(unboardingWaypoints);
    co_await platform::Wait{kExitingSpacing};
  }
}

void Bus::ReleaseIfNobodyToWaitFor() {
  for (const platform::Ref<Passenger>& member : allPassengers) {
    if (member) return;
  }
  platform::Log::Warning("The mission has no passengers; the bus leaves the stop at once.");
  CheckPassengersReachedSeat();
}

// With three passengers, the first two reports find a flag still false and return; the third
// releases the bus. A report that comes after the release stops at atStop_.
void Bus::CheckPassengersReachedSeat() {
  if (!atStop_) return;
  for (const platform::Ref<Passenger>& member : allPassengers) {
    if (member && !member->reachedSeat) return;
  }
  atStop_ = false;
  SetGateOpen(false);
  // The clock ran out during the stop: the failure panel stays, and the bus stays held behind it.
  if (LevelIsOver()) return;
  SetBodyKinematic(false);
  if (passengerCam) passengerCam->SetActive(false);
  GameController* gc = GameController::instance.get();
  if (gc && gc->gamePlayPanel) gc->gamePlayPanel->SetActive(true);
  if (StopPlayer* stopper = StopPlayer::instance.get()) stopper->NonKinematic();
  // The level can still fail during this half second, so the callback checks again before it shows
  // coins or arms anything.
  Invoke(kAfterStopCall, kAfterStopDelay, [] {
    LevelController* director = LevelController::Instance.get();
    if (!director || LevelIsOver()) return;
    director->ShowCoins();
    director->LevelSpecificDataForPassengers();
  });
}

void Bus::ChangeCamera() {
  platform::VehicleCamera* camera = cam.get();
  if (!camera || camera->cameraMode != platform::VehicleCamera::CameraMode::FirstPerson) return;
  camera->ChangeCamera();
  camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
}

void Bus::ShowDestination(const std::string& stop) {
  if (!destinationSign) return;
  std::string sign = stop.empty() ? homeDestination : stop;
  // Route signs are lettered in capitals.
  for (char& c : sign) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  destinationSign->text = sign;
}

void Bus::SetGateOpen(bool open) {
  if (!Gate) return;
  // Read before the write, so the sound plays only when the door really changes state.
  const bool wasOpen = Gate->GetBool(kGateParameter);
  Gate->SetBool(kGateParameter, open);
  if (wasOpen != open && doorSound && doorSound->clip) doorSound->PlayOneShot(doorSound->clip);
}

void Bus::SetBodyKinematic(bool kinematic) {
  if (platform::Rigidbody* body = GetComponent<platform::Rigidbody>())
    body->isKinematic = kinematic;
}

}  // namespace game
