#pragma once
// The career scene ("CareerMode"): the gameplay controller and level director
// with the ten missions of data/career.json, the stop volumes, the passengers,
// the weather, the main camera and the HUD. The city comes on top of it as
// "CityEnvironment". docs/scenes.md lists every object path.
#include "platform/core/scene.h"

namespace game::scenes {

/// The level time used when the stored "CurrentLevel" names no mission (after the last level).
inline constexpr float kNoMissionLevelTime = 120.0f;

/// Builds the career scene for the level stored in "CurrentLevel".
void BuildCareerScene(platform::Scene& scene);

/// Registers "CareerMode" with the scene catalogue; reads and checks data/career.json
/// first, so a broken file stops start-up.
void RegisterCareerScene();

}  // namespace game::scenes
