/*
 * Copies the controller's remaining time and distance into the two HUD texts in LateUpdate.
 * Without a controller both texts keep what they last showed.
 */
#include "drivingschool/ds_hud_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "drivingschool/ds_game_controller.h"
#include "platform/present/ui/ui_text.h"

namespace game {

std::string DS_HudReadout::CountdownText(float secondsLeft) {
  // Shown as whole seconds rounded up, so the clock reads 00:00 only once the time is gone.
  const auto left = static_cast<std::int64_t>(std::ceil(std::max(0.0f, secondsLeft)));
  // With 59.2 s left the rounding gives 60, so 60 / 60 and 60 % 60 read 01:00.
  return platform::Format("{0:00}:{1:00}", left / 60, left % 60);
}

std::string DS_HudReadout::DistanceText(float presentLevelTimer) {
  char text[32];
  // Ten timer units make one kilometre: 25 reads 2.50 KM.
  std::snprintf(text, sizeof text, "%.2f KM", static_cast<double>(presentLevelTimer / 10.0f));
  return text;
}

void DS_HudReadout::LateUpdate() {
  DS_GameController* controller = DS_GameController::instance.get();
  if (!controller) return;
  if (countdownText) countdownText->text = CountdownText(controller->LevelTimeLeft());
  if (distanceText) distanceText->text = DistanceText(controller->presentLevelTimer);
}

}  // namespace game
