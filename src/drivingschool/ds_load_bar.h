#pragma once
// On the loading panel of a driving-school scene: 4 s after it shows it sets
// the level up (music, camera blend, level contents, instruction) and 1 s later
// it hides itself.
#include "platform/core/platform.h"

namespace game {

class DS_GameController;

/// Starts the level from the loading panel.
class DS_LoadBar : public platform::Behaviour {
 public:
  static constexpr float kStartGameDelay = 4.0f;
  static constexpr float kDisableDelay = 5.0f;
  static constexpr float kContentsDelay = 0.5f;
  static constexpr float kLoadingMusicVolume = 0.4f;
  static constexpr const char* kStartGameCall = "StartGame";
  static constexpr const char* kDisableCall = "DisableLoadingPanel";

  static inline platform::Ref<DS_LoadBar> instance;

  platform::Ref<DS_GameController> _gameController;

  void Awake() override { instance = this; }
  void OnEnable() override;

  void StartGame();
  void DisableLoadingPanel();
};

}  // namespace game
