#pragma once
// The driving-school scene's canvas: the loading bar, the instruction and alert
// panels, the engine-start button, the driving HUD (countdown, distance, cab
// buttons tinted by the bus's lights, mirrors, minimap, the rule hints and
// traffic-light lamps, tutorial pointers), the pause, clear and failure
// dialogs, and the result popups. Every control is bound here to the
// operation of the driving-school controller that it serves.
#include "platform/core/game_object.h"

namespace platform {
class VehicleCamera;
}  // namespace platform

namespace game {
class DS_GameController;
class SideMirrorController;
}  // namespace game

namespace game::scenes {

/// The render textures of the bus's side-mirror cameras, shown by the HUD's mirror views.
inline constexpr const char* kLeftMirrorTexture = "ds_mirror_left";
inline constexpr const char* kRightMirrorTexture = "ds_mirror_right";

/// What the rest of the scene wires to the canvas.
struct DrivingSchoolHud {
  platform::GameObject* canvas = nullptr;
  platform::GameObject* gamePlay = nullptr;
  platform::GameObject* wiperOn = nullptr;
  platform::GameObject* wiperOff = nullptr;
};

/// Builds "Canvas" for `controller` playing `level` (1-based): sets every panel, text, image
/// and template field of the controller and binds every button. `mirrors` takes the mirror
/// views; `camera` serves the camera button.
DrivingSchoolHud BuildDrivingSchoolHud(DS_GameController& controller, int level,
                                       SideMirrorController& mirrors,
                                       platform::VehicleCamera* camera);

}  // namespace game::scenes
