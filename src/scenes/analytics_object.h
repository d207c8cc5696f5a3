#pragma once
// The analytics of a run: every scene a run can start in carries them, so the
// service starts once whatever the first scene, and the player's consent
// ("personalizedAds") is honoured.
#include "platform/core/game_object.h"

namespace game::scenes {

/// "Analytics": the scene-surviving CustomAnalytics wrapper and AnalyticsInit.
platform::GameObject* AddAnalytics();

}  // namespace game::scenes
