/*
 * Passes game happenings on to the analytics service and writes them to the log. The level calls
 * each send a design event and then a progression event, and the coin calls become resource events
 * with a direction and an item type. One wrapper is live at a time: Awake settles which, and
 * Start, which must come after it, starts the service unless the shared initiatedOnce flag is
 * already set. Design and progression events reach the service only while that flag is set, though
 * their log lines are written either way.
 */
#include "analytics/custom_analytics.h"

#include <exception>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace game {

using platform::AnalyticsService;
using platform::ProgressionStatus;
using platform::ResourceFlow;

// GotCoins sends this text as the item type, so changing a string changes what is reported.
const char* CustomAnalytics::Name(CurrencySourceOfGain source) {
  switch (source) {
    case CurrencySourceOfGain::LevelComplete:
      return "LevelComplete";
    case CurrencySourceOfGain::MenuRewardAdd:
      return "MenuRewardAdd";
    case CurrencySourceOfGain::MenuDailyReward:
      return "MenuDailyReward";
    case CurrencySourceOfGain::LevelRewardedAd:
      return "LevelRewardedAd";
  }
  // Reached only by a number cast to the enum that matches no enumerator. Leaving out a default
  // case lets compilers warn when a new enumerator has no name.
  return "LevelComplete";
}

const char* CustomAnalytics::Name(CurrencySourceOfLoss source) {
  switch (source) {
    case CurrencySourceOfLoss::VehiclePurchase:
      return "VehiclePurchase";
    case CurrencySourceOfLoss::ModificationPaints:
      return "ModificationPaints";
    case CurrencySourceOfLoss::ModificationRims:
      return "ModificationRims";
    case CurrencySourceOfLoss::ModificationCamber:
      return "ModificationCamber";
    case CurrencySourceOfLoss::ModificationSuspension:
      return "ModificationSuspension";
  }
  return "VehiclePurchase";
}

// A newer wrapper wins: the surviving one goes at once, and since the service is already
// running the newcomer must not start it again.
void CustomAnalytics::Awake() {
  // The static reference still points at the older wrapper here, so it must be dealt with before
  // the assignment below replaces it.
  if (CustomAnalytics* previous = instance.get()) {
    // Set here because Start reads it later and then skips starting the service.
    initiatedOnce = true;
    platform::DestroyImmediate(&previous->gameObject());
  }
  instance = this;
  // Keeps the object through scene loads, so the instance and its scene listener carry on.
  platform::DontDestroyOnLoad(&gameObject());
}

void CustomAnalytics::Start() {
  // The callback holds this, so it must be removed before the object goes; OnDestroy does that
  // with the id kept here.
  sceneListener_ = platform::SceneManager::activeSceneChanged.AddListener(
      [this](const platform::SceneId&, const platform::SceneId&) {
        startTime = std::chrono::system_clock::now();
      });
  // The listener fires only on later changes, so the scene already active needs its start time set
  // by hand.
  startTime = std::chrono::system_clock::now();
  if (!initiatedOnce) {
    AnalyticsService::Current().Start();
    initiatedOnce = true;
  }
}

void CustomAnalytics::OnDestroy() {
  // An id of 0 means Start never registered a listener, as when a wrapper is destroyed before it
  // starts.
  if (sceneListener_ != 0)
    platform::SceneManager::activeSceneChanged.RemoveListener(sceneListener_);
  sceneListener_ = 0;
}

// Level 3 sends the design event Level_3_S, then a progression event for "3" with 0 seconds.
void CustomAnalytics::LevelIsStarted(int number) {
  eventMessage(platform::Format("Level_{0}_S", number));
  LevelProgressionEvent(number, 0, ProgressionStatus::Start);
}

void CustomAnalytics::LevelIsCompleted(int number, int timeTaken) {
  eventMessage(platform::Format("Level_{0}_C", number));
  LevelProgressionEvent(number, timeTaken, ProgressionStatus::Complete);
}

void CustomAnalytics::LevelIsFailed(int number, int timeTaken) {
  eventMessage(platform::Format("Level_{0}_F", number));
  LevelProgressionEvent(number, timeTaken, ProgressionStatus::Fail);
}

void CustomAnalytics::GotCoins(int amount, CurrencySourceOfGain sourceOfGain, int level) {
  ResourcesEvent(ResourceFlow::Source, amount, Name(sourceOfGain), level);
}

// The amount is passed on with its sign unchanged; the Sink flow is what marks it as a spend.
void CustomAnalytics::LostCoins(int amount, CurrencySourceOfLoss source, int indexOfItem) {
  ResourcesEvent(ResourceFlow::Sink, amount, Name(source), indexOfItem);
}

void CustomAnalytics::AdCall(int status, int typeOfAd, const std::string& companyName,
                             const std::string& adID) {
  AnalyticsService::Current().AdEvent(status, typeOfAd, companyName, adID);
}

void CustomAnalytics::eventMessage(std::string eventName) {
  // The name is taken by value, so it can be edited in place without touching the caller's string.
  for (char& c : eventName) {
    if (c == ' ') c = '_';
  }
  // A throwing send is kept from the game code that reported the event. The info line follows the
  // send, so it is missing when the send throws, but it does appear when the send was skipped
  // before the service started.
  try {
    SendAnalyticsInfomation(eventName);
    platform::Log::Info("Analytics: " + eventName);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Analytics: Error in Analytics: ") + e.what());
  } catch (...) {
    platform::Log::Error("Analytics: Error in Analytics: unknown error");
  }
}

void CustomAnalytics::SendAnalyticsInfomation(const std::string& FormatedInfo) {
  if (initiatedOnce) AnalyticsService::Current().DesignEvent(FormatedInfo);
}

void CustomAnalytics::LevelProgressionEvent(int number, int timeTaken, ProgressionStatus status) {
  if (initiatedOnce) {
    AnalyticsService::Current().ProgressionEvent(status, std::to_string(number), timeTaken);
  }
  platform::Log::Info(platform::Format("Level Progression Event : Level {0} : {1} in {2} seconds",
                                       number, platform::ProgressionStatusName(status), timeTaken));
}

void CustomAnalytics::ResourcesEvent(ResourceFlow flowType, int amount, const std::string& itemType,
                                     int itemId) {
  // The item id, which is a level for gains and an item index for losses, is sent as text.
  AnalyticsService::Current().ResourceEvent(flowType, "Coins", amount, itemType,
                                            std::to_string(itemId));
  platform::Log::Info(platform::Format("Resource Event : Coins {0} : {1} to {2} : {3}", amount,
                                       platform::ResourceFlowName(flowType), itemType, itemId));
}

void CustomAnalytics::SettingsEvent(const std::string& /*v*/) {}

// A span of 2.9 seconds gives 2, and an end 1.5 seconds before the start gives -1.
int CustomAnalytics::TimeDifferenceInSeconds(DateTime start, DateTime end) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(end - start).count());
}

std::string CustomAnalytics::GetRoundedTime(float timeTaken) {
  std::int64_t seconds = platform::RoundHalfEven(timeTaken);
  // Dividing by 10.0 keeps the fraction that the rounding needs. 14.9 becomes 15, then 1.5, then
  // 2, giving "20"; 25 becomes 2.5, then 2, also giving "20"; 14.5 first drops to 14 and gives
  // "10".
  std::int64_t tens = platform::RoundHalfEven(static_cast<double>(seconds) / 10.0);
  return std::to_string(tens * 10);
}

}  // namespace game
