/*
 * Turns the bus's contacts with tagged volumes into coin changes and feedback. The tag chooses the
 * path: checkpoints and alerts act at once, operations are judged on entry, and stay volumes are
 * judged while the bus is inside or, failing that, as it leaves. The judgements end in Judge,
 * which updates the stored coins and records the result before it creates a popup. DS_ClaimRewards
 * reads that record and, when destroyed, clears dsOperationHandled so that the next operation can
 * be judged.
 */
#include "drivingschool/ds_check_point_trigger.h"

#include <cstdint>
#include <limits>

#include "drivingschool/ds_alert_trigger.h"
#include "drivingschool/ds_check_points_manager.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_light_controller.h"
#include "drivingschool/ds_trigger_collider.h"
#include "platform/physics/collider.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "shell/prefs_keys.h"
#include "world/traffic_light.h"

namespace game {
namespace {

using platform::Ref;
using Indicator = DS_LightController::IndicatorState;

void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

DS_GameController* Controller() { return DS_GameController::instance.get(); }

/// Hides one of the controller's HUD hints.
void Hide(Ref<platform::GameObject> DS_GameController::*hint) {
  if (DS_GameController* controller = Controller()) Show(controller->*hint, false);
}

Indicator IndicatorNow() {
  DS_LightController* lights = DS_LightController::instance.get();
  return lights ? lights->currentIndicatorState : Indicator::None;
}

/// Whether the light the bus is passing shows green: the traffic light nearest the volume (a
/// level may have several), else the controller's green lamp, which the light drives.
bool LightIsGreen(const platform::Vec3& at) {
  TrafficLight* nearest = nullptr;
  float best = 0.0f;
  for (TrafficLight* light : platform::FindObjectsOfType<TrafficLight>()) {
    const float d = glm::distance(light->transform().position(), at);
    // The first light is taken at whatever distance, so the starting 0 of best is never compared.
    // With lights at 12, 5 and 9 units, the one at 5 is kept.
    if (!nearest || d < best) {
      nearest = light;
      best = d;
    }
  }
  if (nearest) return nearest->IsGreen();
  // Reached only when no traffic light is found; a missing controller or lamp then counts as not
  // green.
  DS_GameController* controller = Controller();
  return controller && controller->greenLight && controller->greenLight->activeSelf();
}

void Click(Ref<platform::Button> DS_GameController::*button) {
  DS_GameController* controller = Controller();
  if (!controller) return;
  if (platform::Button* target = (controller->*button).get()) target->onClick.Invoke();
}

void AddCoins(int amount) {
  // The sum is made in 64 bits, as an int could overflow before the clamp: 2147483640 + 54 gives
  // 2147483694, which is stored as 2147483647.
  const std::int64_t coins =
      std::int64_t{platform::PrefsStore::GetInt(prefs_keys::kCoins)} + amount;
  const std::int64_t low = std::numeric_limits<int>::min();
  const std::int64_t high = std::numeric_limits<int>::max();
  platform::PrefsStore::SetInt(prefs_keys::kCoins, static_cast<int>(coins < low    ? low
                                                                    : coins > high ? high
                                                                                   : coins));
}

}  // namespace

void DS_CheckPointTrigger::Awake() {
  instance = this;
  player = GetComponent<platform::VehicleController>();
}

float DS_CheckPointTrigger::Speed() const { return player ? player->speed() : 0.0f; }

void DS_CheckPointTrigger::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& volume = other.gameObject();
  if (volume.CompareTag(kCheckPointTag)) PassCheckPoint(volume);
  if (volume.CompareTag(kAlertTag)) {
    // Untagged before acting, so driving back into the volume does not raise the alert again.
    volume.tag = kUntagged;
    if (auto* alert = volume.GetComponent<DS_AlertTrigger>()) ActOnAlert(*alert);
  }
  // While a popup is up, the volume is skipped but keeps its tag, so a later entry can still be
  // judged.
  if (volume.CompareTag(kOperationsTag) && !dsOperationHandled) {
    dsOperationHandled = true;
    volume.tag = kUntagged;
    if (auto* rules = volume.GetComponent<DS_TriggerCollider>()) JudgeOperation(*rules);
  }
  // This check ignores dsOperationHandled, so hitting a person costs coins even while a popup is
  // up. checkCivilian stops repeats until the bus leaves a civilian volume.
  if (volume.CompareTag(kCivilianTag) && !checkCivilian) {
    checkCivilian = true;
    RuleViolated();
  }
}

// CoinsSplashManager must run before the splash is created, as it picks currentSplash.
// DS_CheckPointsManager later reads the flag and the raised number: after the first checkpoint the
// number is 1, the index of the second marker. The checkpoint is destroyed last because the splash
// takes its pose.
void DS_CheckPointTrigger::PassCheckPoint(platform::GameObject& checkpoint) {
  DS_CheckPointsManager::checkPointTriggered = true;
  CoinsSplashManager();
  if (splashSound) splashSound->Play();
  if (currentSplash) {
    const platform::Transform& at = checkpoint.transform();
    platform::Instantiate(currentSplash, at.position() + platform::Vec3{0.0f, kSplashHeight, 0.0f},
                          at.rotation());
  }
  if (DS_CheckPointsManager* route = DS_CheckPointsManager::instance.get()) {
    ++route->checkPointNumber;
  }
  platform::Destroy(&checkpoint);
}

void DS_CheckPointTrigger::ActOnAlert(const DS_AlertTrigger& alert) {
  DS_GameController* controller = Controller();
  if (!controller) return;
  if (alert.isAlertPanel) {
    Show(controller->missionAlertPanel, true);
    platform::Time::timeScale = kAlertTimeScale;
  }
  if (alert.isLeftTurn) Show(controller->leftHighlighter, true);
  if (alert.isRightTurn) Show(controller->rightHighlighter, true);
  if (alert.isTrafficLights) Show(controller->trafficLightParent, true);
  if (alert.isStopSign) Show(controller->stopSign, true);
  if (alert.isUTurn) Show(controller->rightHighlighter, true);
  if (alert.isSpeedLimit) Show(controller->speedLimitIcon, true);
  if (alert.isSchoolZone) Show(controller->schoolZoneWarning, true);
}

void DS_CheckPointTrigger::JudgeOperation(const DS_TriggerCollider& rules) {
  if (rules.isLeftTurn) {
    Hide(&DS_GameController::leftHighlighter);
    if (IndicatorNow() == Indicator::Left) {
      RuleFollowed();
      // As if the player pressed the button: the indicator goes off after the turn.
      Click(&DS_GameController::leftIndicatorButton);
    } else {
      RuleViolated();
    }
  }
  if (rules.isRightTurn) {
    Hide(&DS_GameController::rightHighlighter);
    if (IndicatorNow() == Indicator::Right) {
      RuleFollowed();
      Click(&DS_GameController::rightIndicatorButton);
    } else {
      RuleViolated();
    }
  }
  if (rules.isTrafficLights) {
    Hide(&DS_GameController::trafficLightParent);
    // Measured from the volume rather than the bus, so the choice of light does not depend on
    // where the bus touched it.
    Judge(LightIsGreen(rules.transform().position()));
  }
  if (rules.isUTurn) {
    // A U-turn is indicated to the right, and the indicator stays on through it.
    Hide(&DS_GameController::rightHighlighter);
    Judge(IndicatorNow() == Indicator::Right);
  }
  if (rules.ForbidsEntry()) RuleViolated();
  if (rules.PermitsEntry()) RuleFollowed();
}

void DS_CheckPointTrigger::OnTriggerStay(platform::Collider& other) {
  if (!other.gameObject().CompareTag(kOperationsStayTag)) return;
  if (auto* rules = other.gameObject().GetComponent<DS_TriggerCollider>()) JudgeStay(*rules);
}

// Settles what can be known while the bus is still inside: a limit broken or a stop made. The flag
// set with each judgement keeps later calls from judging again and tells JudgeExit that the case
// is closed. The comparisons are strict, so 51 km/h in a speed-limit volume is still allowed and
// 51.5 is a violation.
void DS_CheckPointTrigger::JudgeStay(const DS_TriggerCollider& rules) {
  const float speed = Speed();
  if (rules.isSpeedLimit && speed > kSpeedLimit && !checkSpeedLimit) {
    checkSpeedLimit = true;
    RuleViolated();
    Hide(&DS_GameController::speedLimitIcon);
  }
  if (rules.isStopSign && speed < kStoppedSpeed && !checkStopSign) {
    checkStopSign = true;
    RuleFollowed();
    Hide(&DS_GameController::stopSign);
  }
  if (rules.isSchoolZone && speed > kSchoolZoneLimit && !schoolZone) {
    schoolZone = true;
    RuleViolated();
    Hide(&DS_GameController::schoolZoneWarning);
  }
  if (rules.isYield && speed < kStoppedSpeed && !checkYieldSign) {
    checkYieldSign = true;
    RuleFollowed();
    // Yield volumes share the stop-sign hint.
    Hide(&DS_GameController::stopSign);
  }
}

void DS_CheckPointTrigger::OnTriggerExit(platform::Collider& other) {
  platform::GameObject& volume = other.gameObject();
  // Judged volumes lost this tag on entry, so only unjudged ones get here, and they stay open for
  // a later entry.
  if (volume.CompareTag(kOperationsTag)) {
    // Passed while the gate was closed: no judgement, but its hints go.
    if (auto* rules = volume.GetComponent<DS_TriggerCollider>()) {
      if (rules->isLeftTurn) Hide(&DS_GameController::leftHighlighter);
      if (rules->isRightTurn) Hide(&DS_GameController::rightHighlighter);
      if (rules->isTrafficLights) Hide(&DS_GameController::trafficLightParent);
    }
  }
  if (volume.CompareTag(kOperationsStayTag)) {
    volume.tag = kUntagged;
    if (auto* rules = volume.GetComponent<DS_TriggerCollider>()) JudgeExit(*rules);
  }
  if (volume.CompareTag(kCivilianTag)) checkCivilian = false;
}

// A flag still clear means JudgeStay never saw the deciding speed, so the opposite verdict falls
// now. Crossing a speed-limit volume at 48 km/h pays coins, while rolling through a stop-sign
// volume at 5 km/h costs them.
void DS_CheckPointTrigger::JudgeExit(const DS_TriggerCollider& rules) {
  if (rules.isSpeedLimit && !checkSpeedLimit) {
    checkSpeedLimit = true;
    RuleFollowed();
    Hide(&DS_GameController::speedLimitIcon);
  }
  if (rules.isStopSign && !checkStopSign) {
    checkStopSign = true;
    RuleViolated();
    Hide(&DS_GameController::stopSign);
  }
  if (rules.isSchoolZone && !schoolZone) {
    schoolZone = true;
    RuleFollowed();
    Hide(&DS_GameController::schoolZoneWarning);
  }
  if (rules.isYield && !checkYieldSign) {
    checkYieldSign = true;
    RuleViolated();
    Hide(&DS_GameController::stopSign);
  }
}

void DS_CheckPointTrigger::RuleFollowed() { Judge(true); }

void DS_CheckPointTrigger::RuleViolated() { Judge(false); }

// The flag and both texts are set before the popup is created, because DS_ClaimRewards reads them
// as it is enabled. For a violation with 37 drawn, the credit reads "-37" and 20 stored coins
// become -17.
void DS_CheckPointTrigger::Judge(bool followed) {
  ruleViolatedCheck = !followed;
  const int amount = platform::Random::Range(kMinCoins, kMaxCoins);
  currentContext = followed ? kFollowedText : kViolatedText;
  currentCredit = (followed ? "+" : "-") + std::to_string(amount);
  // The stored coins may go below zero: a violation is never forgiven.
  AddCoins(followed ? amount : -amount);
  DS_GameController* controller = Controller();
  // Without a controller the coins have already changed, but nothing is shown.
  if (!controller) return;
  platform::Transform* canvas =
      controller->drivingCanvas ? &controller->drivingCanvas->transform() : nullptr;
  const platform::Template& emoji =
      followed ? controller->happyEmojiTemplate : controller->cryEmojiTemplate;
  if (controller->claimRewardTemplate) {
    platform::Instantiate(controller->claimRewardTemplate, platform::Vec3{0.0f},
                          platform::kIdentity, canvas);
  }
  if (emoji) platform::Instantiate(emoji, platform::Vec3{0.0f}, platform::kIdentity, canvas);
  if (followed) {
    StartRoutine(CoinsSpreads(kCoinBurstDelay));
    return;
  }
  if (controller->flashFeedback) controller->flashFeedback->PlayFeedbacks();
  if (controller->impulse) controller->impulse->PlayFeedbacks();
}

void DS_CheckPointTrigger::ManageMissionClaimRewards(platform::Text& context,
                                                     platform::Text& credit) const {
  context.text = currentContext;
  credit.text = currentCredit;
}

// An empty list leaves currentSplash as it was and avoids a draw from 0 to -1. With three entries
// the index is drawn between 0 and 2.
void DS_CheckPointTrigger::CoinsSplashManager() {
  if (coinsSplash.empty()) return;
  const int last = static_cast<int>(coinsSplash.size()) - 1;
  currentSplash = coinsSplash[static_cast<std::size_t>(platform::Random::Range(0, last))];
}

// Started by Judge with a delay of 1 s, the burst shows from 1 s to 3.5 s after the judgement. The
// controller is looked up again after each wait, since it may have gone meanwhile.
platform::Routine DS_CheckPointTrigger::CoinsSpreads(float delay) {
  co_await platform::Wait{delay};
  DS_GameController* controller = Controller();
  if (!controller) co_return;
  Show(controller->coinsSpreads, true);
  co_await platform::Wait{kCoinBurstSeconds};
  if ((controller = Controller())) Show(controller->coinsSpreads, false);
}

}  // namespace game
