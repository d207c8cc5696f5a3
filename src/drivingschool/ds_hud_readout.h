#pragma once
// The driving HUD's countdown and distance, read from the controller each frame.
#include <string>

#include "platform/core/platform.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

/// Writes the level's countdown ("mm:ss", 00:00 once it has run out) and the distance driven.
class DS_HudReadout : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> countdownText;
  platform::Ref<platform::Text> distanceText;

  void LateUpdate() override;

  /// The countdown as the HUD shows it.
  static std::string CountdownText(float secondsLeft);
  /// The distance accumulator as kilometres with two decimals.
  static std::string DistanceText(float presentLevelTimer);
};

}  // namespace game
