#pragma once
// The open-world scene ("OpenWorld"): the career's gameplay controller, HUD and
// weather, the OpenWorldController with the missions of data/openworld.json (offer
// points, guides with their checkpoints, parking bays and finishes, the mission
// buses' places), the mission panel, and the markers of the career levels. The world
// comes on top of it as "OpenWorldEnvironment". docs/scenes.md lists the paths.
#include "platform/core/scene.h"

namespace game::scenes {

/// Builds the open-world scene.
void BuildOpenWorldScene(platform::Scene& scene);

/// Registers "OpenWorld" (and its environment) with the scene catalogue; reads and checks
/// data/openworld.json first, so a broken file stops start-up.
void RegisterOpenWorldScene();

}  // namespace game::scenes
