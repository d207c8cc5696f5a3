/*
 * Schedules StartGame and the panel's own hiding when the panel is enabled. Without a controller,
 * or when its _spawnCheck is set, neither call is scheduled and this code does not hide the panel.
 */
#include "drivingschool/ds_load_bar.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/present/camera_blender.h"

namespace game {

void DS_LoadBar::OnEnable() {
  DS_GameController* controller = _gameController.get();
  if (!controller || controller->_spawnCheck) return;
  Invoke(kStartGameCall, kStartGameDelay, [this] { StartGame(); });
  Invoke(kDisableCall, kDisableDelay, [this] { DisableLoadingPanel(); });
}

void DS_LoadBar::StartGame() {
  DS_GameController* controller = _gameController.get();
  if (!controller) return;
  if (controller->gamePlayMusic) controller->gamePlayMusic->volume = kLoadingMusicVolume;
  if (controller->cameraBlender) {
    controller->cameraBlender->defaultBlend.style = platform::CameraBlender::BlendStyle::Cut;
  }
  if (controller->canvasController) controller->canvasController->SetActive(false);
  // The 0.5 s passed here is shorter than the 1 s that remains before the panel hides.
  StartRoutine(controller->LevelsInstantiation(kContentsDelay));
  if (controller->missionInstructionPanel) controller->missionInstructionPanel->SetActive(true);
}

void DS_LoadBar::DisableLoadingPanel() { gameObject().SetActive(false); }

}  // namespace game
