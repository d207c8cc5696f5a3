#pragma once
// The scene-surviving analytics wrapper: starts the service once per run and
// turns game happenings into service events and log lines.
#include <chrono>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/analytics_service.h"

namespace game {

/// The single analytics wrapper; a scene that brings its own replaces the surviving one.
class CustomAnalytics : public platform::Behaviour {
 public:
  /// A moment on the local wall clock.
  using DateTime = std::chrono::system_clock::time_point;

  /// Item type of a coin gain; its name is sent as text.
  enum class CurrencySourceOfGain {
    LevelComplete = 0,
    MenuRewardAdd = 1,
    MenuDailyReward = 2,
    LevelRewardedAd = 3
  };
  /// Item type of a coin spend; its name is sent as text.
  enum class CurrencySourceOfLoss {
    VehiclePurchase = 0,
    ModificationPaints = 1,
    ModificationRims = 2,
    ModificationCamber = 3,
    ModificationSuspension = 4
  };
  static const char* Name(CurrencySourceOfGain source);
  static const char* Name(CurrencySourceOfLoss source);

  static inline platform::Ref<CustomAnalytics> instance;
  /// The live wrapper, read and written.
  static platform::Ref<CustomAnalytics>& Instance() { return instance; }
  /// True once the wrapper has started the service, or once a second wrapper has appeared.
  static inline bool initiatedOnce = false;

  /// When the wrapper started or the active scene last changed.
  DateTime startTime{};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void LevelIsStarted(int number);
  static void LevelIsCompleted(int number) { LevelIsCompleted(number, 0); }
  static void LevelIsFailed(int number) { LevelIsFailed(number, 0); }
  /// A level ended after `timeTaken` whole seconds of play.
  static void LevelIsCompleted(int number, int timeTaken);
  static void LevelIsFailed(int number, int timeTaken);
  static void GotCoins(int amount, CurrencySourceOfGain sourceOfGain, int level);
  static void LostCoins(int amount, CurrencySourceOfLoss source, int indexOfItem);
  static void AdCall(int status, int typeOfAd, const std::string& companyName,
                     const std::string& adID);
  /// A design event named `eventName` with spaces as underscores; a failing send is logged.
  static void eventMessage(std::string eventName);
  static void LevelProgressionEvent(int number, int timeTaken, platform::ProgressionStatus status);
  static void ResourcesEvent(platform::ResourceFlow flowType, int amount,
                             const std::string& itemType, int itemId);
  /// Settings changes are not reported.
  static void SettingsEvent(const std::string& v);

  /// Sends the design event only once the service has been started.
  static void SendAnalyticsInfomation(const std::string& FormatedInfo);
  /// Whole seconds from start to end, truncated toward zero.
  static int TimeDifferenceInSeconds(DateTime start, DateTime end);
  /// The time to the nearest ten seconds, halves to even at both roundings ("20" for 14.9).
  static std::string GetRoundedTime(float timeTaken);

 private:
  int sceneListener_ = 0;
};

}  // namespace game
