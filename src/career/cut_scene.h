#pragma once
// A level's opening cut-scene: it plays for a set time after it is shown, and
// when it ends (or the player skips it) the level goes on to its instruction.
#include "platform/core/platform.h"

namespace game {

/// Sits on a cut-scene object; hands over to LevelController's instruction step once, when
/// `duration` seconds have passed since it was shown or when Skip is pressed.
class CutScene : public platform::Behaviour {
 public:
  static constexpr const char* kEndCall = "EndCutScene";

  /// Seconds of game time the cut-scene plays.
  float duration = 5.0f;

  void OnEnable() override;
  /// The player's skip control.
  void Skip();
  bool finished() const { return finished_; }

 private:
  void End();
  bool finished_ = false;
};

}  // namespace game
