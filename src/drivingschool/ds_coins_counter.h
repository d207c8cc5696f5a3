#pragma once
// On the level-clear dialog: counts the level reward up on screen, then the
// player's coins up by the same amount, and stores the total.
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

/// The clear dialog's coin count-up, run once per level clear.
class DS_CoinsCounter : public platform::Behaviour {
 public:
  static constexpr float kTotalPause = 0.25f;

  platform::Ref<platform::Text> coinsText;
  platform::Ref<platform::Text> totalCoinsText;
  platform::Ref<platform::AudioSource> coinsSound;
  int coinsCredit = 0;
  int numberIncrement = 1;
  /// Each count step waits this many frames' durations.
  float delay = 0.1f;
  int coins = 0;
  int totalCoins = 0;
  bool coinsCheck = false;
  bool totalCoinsCheck = false;

  void Start() override;

  /// Starts the count-up after `seconds` if the controller has just cleared a level.
  void IncrementHandler(float seconds);
  platform::Routine CoinsIncrement(float seconds);

 private:
  void ShowCoins();
  void ShowTotal();
};

}  // namespace game
