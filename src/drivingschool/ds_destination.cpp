/*
 * Turns the player's entry into the trigger volume into the end of the level. OnTriggerEnter sets
 * isArrived at once, which the controller's countdown reads so that time running out no longer
 * fails the level. CheckPointHandler then does the parking and hiding, waits, and hands over to
 * callLevelClear, which uses _calledOnce to start the controller's clear routine a single time.
 */
#include "drivingschool/ds_destination.h"

#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_stop_player.h"
#include "platform/physics/collider.h"
#include "platform/present/tween/tweener.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "vehicle/vehicle_camera_config.h"

namespace game {

void DS_Destination::Start() {
  _gameManager = platform::FindObjectOfType<DS_GameController>();
  winningSound = GetComponent<platform::AudioSource>();
}

void DS_Destination::OnTriggerEnter(platform::Collider& other) {
  if (_calledOnce || !other.gameObject().CompareTag(kPlayerTag)) return;
  isArrived = true;
  StartRoutine(CheckPointHandler());
  PlayWinningSound();
}

void DS_Destination::PlayWinningSound() {
  if (!isSoundToPlay || !winningSound) return;
  platform::Tweener::Volume(*winningSound, 1.0f, kSoundFadeSeconds);
  winningSound->Play();
}

platform::Routine DS_Destination::CheckPointHandler() {
  DS_GameController* controller = _gameManager.get();
  if (!controller) {
    platform::Log::Error("The destination found no driving-school controller");
    co_return;
  }
  if (controller->gamePlayMusic) controller->gamePlayMusic->volume = kArrivalMusicVolume;
  platform::PrefsStore::SetInt(prefs_keys::kRotateCam, 1);
  if (controller->playerRef) {
    if (auto* config = controller->playerRef->GetComponent<VehicleCameraConfig>()) {
      if (config->interiorDashboard) config->interiorDashboard->SetActive(false);
      if (config->exterior) config->exterior->SetActive(true);
    }
  }
  if (DS_StopPlayer* hold = DS_StopPlayer::instance.get(); hold && _positionReset) {
    hold->StopPlayerStayKinematic(*_positionReset);
  }
  ChildDeActive();
  PlayWinningSound();
  co_await platform::Wait{kClearDelay};
  // The reference is read again because the controller may have gone during the wait, and the
  // pointer taken before it would then dangle.
  if ((controller = _gameManager.get())) {
    if (controller->canvasController) controller->canvasController->SetActive(false);
  }
  callLevelClear();
}

void DS_Destination::ChildDeActive() {
  for (platform::Transform* child : transform().children()) {
    childs.emplace_back(&child->gameObject());
    child->gameObject().SetActive(false);
  }
  if (DS_GameController* controller = _gameManager.get()) controller->MapUI(false);
}

void DS_Destination::callLevelClear() {
  if (_calledOnce) return;
  _calledOnce = true;
  if (DS_GameController* controller = _gameManager.get()) {
    // This component hosts the routine, so ChildDeActive switches off the children and leaves this
    // object alone. The routine waits another 4 s, which puts the clear dialog 7 s of game time
    // after the arrival.
    StartRoutine(controller->Congratulations_LevelClear());
  }
}

}  // namespace game
