#pragma once
// The career levels' opening cut-scenes: before the instruction of a level that
// has a caption in data/career.json, the camera sweeps from over the bus down
// the street to the first stop while the caption types out under letterbox bars.
//
//   CutScenes/Level{n}          CutScene, the sweep's VirtualCamera; shown by
//                               LevelController.showcutscene, hidden when it hands over
//   Canvas/CutScenePanel        letterbox bars, shown while the cut-scene plays
//   Canvas/CutScenePanel/Caption  the caption, typed (TextsWriter)
//   Canvas/CutScenePanel/Skip   button (Return): ends the cut-scene
#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/core/game_object.h"
#include "scenes/missions.h"

namespace game::scenes {

/// Builds the cut-scenes of the levels of `career` that have a caption and files them in
/// `director.startingCutscenes` by level; `director.missions` must already hold the levels.
void BuildOpeningCutScenes(const CareerData& career, LevelController& director, GameController& gc,
                           platform::GameObject* canvas);

}  // namespace game::scenes
