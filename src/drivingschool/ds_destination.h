#pragma once
// On a level's destination volume: the bus that arrives is parked on a marker,
// the destination and the minimap go, the winning sound plays and, 3 s later,
// the controller's level clear begins.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace game {

class DS_GameController;

/// Ends a driving-school level when the player's bus arrives.
class DS_Destination : public platform::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr float kArrivalMusicVolume = 0.4f;
  static constexpr float kClearDelay = 3.0f;
  static constexpr float kSoundFadeSeconds = 2.0f;

  static inline platform::Ref<DS_Destination> instance;

  platform::Ref<platform::Transform> _positionReset;
  bool isSoundToPlay = true;
  platform::Ref<platform::AudioSource> winningSound;
  platform::Ref<DS_GameController> _gameManager;
  bool _calledOnce = false;
  /// The player's bus has arrived: the level is won, whatever the clock says.
  bool isArrived = false;
  std::vector<platform::Ref<platform::GameObject>> childs;

  void Awake() override { instance = this; }
  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;

  platform::Routine CheckPointHandler();
  void ChildDeActive();
  void callLevelClear();

 private:
  void PlayWinningSound();
};

}  // namespace game
