#pragma once
// On every driving-school bus: judges the school's rules as the bus drives
// through a level's volumes. Route checkpoints splash coins and advance the
// route; alert volumes show hints; judged volumes pay or cost 30 to 54 coins at
// once with a result popup; people count against the driver.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace platform {
class Text;
class VehicleController;
}  // namespace platform

namespace game {

class DS_AlertTrigger;
class DS_TriggerCollider;

/// Judges the rules of the volumes the bus enters, stays in and leaves.
class DS_CheckPointTrigger : public platform::Behaviour {
 public:
  static constexpr const char* kCheckPointTag = "CheckPoint";
  static constexpr const char* kAlertTag = "Alert";
  static constexpr const char* kOperationsTag = "DSOperations";
  static constexpr const char* kOperationsStayTag = "DSOperationsStay";
  static constexpr const char* kCivilianTag = "Civilian";
  static constexpr const char* kUntagged = "Untagged";
  static constexpr const char* kFollowedText = "  Rule Followed:  ";
  static constexpr const char* kViolatedText = "  Rule Violated:  ";
  static constexpr int kMinCoins = 30;
  static constexpr int kMaxCoins = 54;
  /// km/h: faster in a speed-limit volume breaks the limit.
  static constexpr float kSpeedLimit = 51.0f;
  /// km/h: faster in a school zone breaks the rule.
  static constexpr float kSchoolZoneLimit = 41.0f;
  /// km/h: slower counts as stopped.
  static constexpr float kStoppedSpeed = 1.0f;
  static constexpr float kSplashHeight = 3.9f;
  static constexpr float kAlertTimeScale = 0.25f;
  static constexpr float kCoinBurstDelay = 1.0f;
  static constexpr float kCoinBurstSeconds = 2.5f;

  static inline platform::Ref<DS_CheckPointTrigger> instance;

  platform::Ref<platform::VehicleController> player;
  std::vector<platform::Template> coinsSplash;
  platform::Template currentSplash;
  platform::Ref<platform::AudioSource> splashSound;
  std::string currentContext;
  std::string currentCredit;
  bool ruleViolatedCheck = false;
  /// A judged volume's popup is still up: further judged volumes pass without a judgement.
  bool dsOperationHandled = false;
  bool checkSpeedLimit = false;
  bool checkStopSign = false;
  bool schoolZone = false;
  bool checkYieldSign = false;
  bool checkCivilian = false;

  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  void RuleFollowed();
  void RuleViolated();
  /// Writes the last judgement into a result popup's two texts.
  void ManageMissionClaimRewards(platform::Text& context, platform::Text& credit) const;
  void CoinsSplashManager();
  /// The coin burst: `delay` seconds later it shows for 2.5 s.
  platform::Routine CoinsSpreads(float delay);

 private:
  void PassCheckPoint(platform::GameObject& checkpoint);
  void ActOnAlert(const DS_AlertTrigger& alert);
  void JudgeOperation(const DS_TriggerCollider& rules);
  void JudgeStay(const DS_TriggerCollider& rules);
  void JudgeExit(const DS_TriggerCollider& rules);
  float Speed() const;
  /// One judgement: the coin change, the popup and its effects.
  void Judge(bool followed);
};

}  // namespace game
