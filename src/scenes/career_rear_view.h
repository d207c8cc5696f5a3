#pragma once
// The career bus's rear view: a camera at the back of the player's bus looking
// back along the road, drawn into a small display at the top of the HUD, and a
// button that shows and hides both together.
#include "platform/core/platform.h"

namespace game::scenes {

inline constexpr const char* kRearViewTexture = "RearView";

/// Builds "RearView" (controller and camera) and the HUD's "RearViewDisplay" and
/// "RearViewButton" under `gamePlayPanel`.
void BuildCareerRearView(platform::GameObject* gamePlayPanel);

}  // namespace game::scenes
