#pragma once
// The career scene ("CareerMode"): the gameplay controller and level director
// with the ten missions of data/career.json, the stop volumes, the passengers,
// the weather, the main camera and the HUD. The city comes on top of it as
// "CityEnvironment". docs/scenes.md lists every object path.
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace game {
class PassengerMsgsController;
}  // namespace game

namespace game::scenes {

struct CareerHud;
struct CareerSceneSetup;

/// The level time used when the stored "CurrentLevel" names no mission (after the last level).
inline constexpr float kNoMissionLevelTime = 120.0f;

/// "Weather": day, evening and night, the rain around `camera` with its thunder, and the
/// screen drops of `hud`; the driver's messages go to `messages`. Every driving scene with
/// the career's HUD has this weather.
void BuildWeather(platform::Transform* camera, const CareerHud& hud,
                  PassengerMsgsController& messages, const CareerSceneSetup& setup);

/// The keyboard shortcuts of the career HUD's buttons under `canvas` (docs/controls.md).
void BindHudKeys(platform::GameObject* canvas);

/// Builds the career scene for the level stored in "CurrentLevel".
void BuildCareerScene(platform::Scene& scene);

/// Registers "CareerMode" with the scene catalogue; reads and checks data/career.json
/// first, so a broken file stops start-up.
void RegisterCareerScene();

}  // namespace game::scenes
