#include "drivingschool/ds_coins_counter.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

using platform::PrefsStore;

void DS_CoinsCounter::Start() {
  coins = 0;
  coinsCheck = true;
  totalCoinsCheck = false;
  ShowCoins();
  totalCoins = PrefsStore::GetInt(prefs_keys::kCoins);
  ShowTotal();
}

void DS_CoinsCounter::ShowCoins() {
  if (coinsText) coinsText->text = std::to_string(coins);
}

void DS_CoinsCounter::ShowTotal() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(totalCoins);
}

void DS_CoinsCounter::IncrementHandler(float seconds) {
  DS_GameController* controller = DS_GameController::instance.get();
  if (!controller || !controller->isLevelClear) return;
  controller->isLevelClear = false;
  // The clear has already paid the reward into the stored coins, and rule judgements may have
  // changed them since this dialog started: the total counts up to the stored coins from what
  // they were before the reward, so the reward is shown going in but never paid twice.
  const int counted = numberIncrement > 0 ? coinsCredit / numberIncrement * numberIncrement : 0;
  totalCoins = PrefsStore::GetInt(prefs_keys::kCoins) - counted;
  ShowTotal();
  StartRoutine(CoinsIncrement(seconds));
}

platform::Routine DS_CoinsCounter::CoinsIncrement(float seconds) {
  coins = 0;
  ShowCoins();
  co_await platform::Wait{seconds};
  if (coinsCheck && numberIncrement > 0) {
    if (coinsSound) coinsSound->Play();
    const int steps = coinsCredit / numberIncrement;
    for (int i = 0; i < steps; ++i) {
      coins += numberIncrement;
      ShowCoins();
      co_await platform::Wait{delay * platform::Time::deltaTime};
      if (i == steps - 1) {
        if (coinsSound) coinsSound->Stop();
        coinsCheck = false;
        totalCoinsCheck = true;
      }
    }
  }
  if (!totalCoinsCheck) co_return;
  co_await platform::Wait{kTotalPause * platform::Time::deltaTime};
  if (coinsSound) coinsSound->Play();
  const int steps = coins / numberIncrement;
  for (int j = 0; j < steps; ++j) {
    totalCoins += numberIncrement;
    ShowTotal();
    co_await platform::Wait{delay * platform::Time::deltaTime};
    if (j == steps - 1) {
      if (coinsSound) coinsSound->Stop();
      PrefsStore::SetInt(prefs_keys::kCoins, totalCoins);
    }
  }
}

}  // namespace game
