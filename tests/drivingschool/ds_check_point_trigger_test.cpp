/*
 * Drives a bus through trigger volumes and checks the verdicts its checkpoint trigger gives in
 * coins, texts and feedback effects. A table covers the rule flags one drive at a time; the tests
 * after it cover timing, repeated entries, alerts and the choice of traffic light. The distances
 * rest on the fixture's sizes: bus and volume are both 10 m long, so with centres at -20 and 0
 * they touch after 10 m and part after 30 m. Changing a speed, a time or a start position can move
 * a check to before the event it looks for.
 */
#include "drivingschool/ds_check_point_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivingschool/ds_fixture.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "world/traffic_light.h"

namespace {

using game::DS_CheckPointTrigger;
using Indicator = game::DS_LightController::IndicatorState;

enum class Verdict { Followed, Violated, None };
enum class Light { Red, Yellow, Green };

// One drive through one volume. The flag is looked up by name, and indicator and light are set
// before the bus starts to move.
struct RuleCase {
  const char* flag;
  const char* tag;
  Indicator indicator;
  Light light;
  float kmh;
  /// Stops the bus for a moment once it is well inside the volume.
  bool stopInside;
  Verdict verdict;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.flag << " at " << c.kmh << " km/h, indicator " << static_cast<int>(c.indicator)
      << ", light " << static_cast<int>(c.light) << (c.stopInside ? ", stopping" : "");
}

constexpr const char* kOps = DS_CheckPointTrigger::kOperationsTag;
constexpr const char* kStay = DS_CheckPointTrigger::kOperationsStayTag;

class RuleJudgementTest : public ds_testing::SchoolTest,
                          public ::testing::WithParamInterface<RuleCase> {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    BuildController();
    BuildBus(-20.0f);
    platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 1000);
    Step();
  }
};

TEST_P(RuleJudgementTest, JudgesTheBusAsItDrivesThrough) {
  const RuleCase& c = GetParam();
  Rule(c.tag, c.flag, 0.0f);
  gc->greenLight->SetActive(c.light == Light::Green);
  gc->yellowLight->SetActive(c.light == Light::Yellow);
  gc->redLight->SetActive(c.light == Light::Red);
  lights->currentIndicatorState = c.indicator;

  if (c.stopInside) {
    Drive(c.kmh, 20.0 / (c.kmh / 3.6));  // front well into the volume, the bus inside it
    Place(bus->transform().position().z);
    StepFor(0.2);
  }
  // Without a stop these 40 m end at z = 20, and the bus clears the volume at 10.
  Drive(c.kmh, 40.0 / (c.kmh / 3.6));  // through and out again
  StepFor(0.1);

  // A verdict moves 30 to 54 coins either way. std::to_string writes a minus sign itself, so just
  // the gain needs a prefix: 37 gives "+37" and -37 gives "-37".
  const int change = Coins() - 1000;
  switch (c.verdict) {
    case Verdict::Followed:
      EXPECT_GE(change, 30);
      EXPECT_LE(change, 54);
      EXPECT_EQ(trigger->currentContext, "  Rule Followed:  ");
      EXPECT_EQ(trigger->currentCredit, "+" + std::to_string(change));
      EXPECT_FALSE(trigger->ruleViolatedCheck);
      break;
    case Verdict::Violated:
      EXPECT_LE(change, -30);
      EXPECT_GE(change, -54);
      EXPECT_EQ(trigger->currentContext, "  Rule Violated:  ");
      EXPECT_EQ(trigger->currentCredit, std::to_string(change));
      EXPECT_TRUE(trigger->ruleViolatedCheck);
      EXPECT_EQ(flash->playCount(), 1);
      EXPECT_EQ(shake->playCount(), 1);
      break;
    case Verdict::None:
      EXPECT_EQ(change, 0);
      EXPECT_TRUE(trigger->currentContext.empty());
      break;
  }
}

// The turn rules compare the indicator: the wrong side, both sides or none is a violation, and a
// U-turn wants the right one. Several signs, such as road closed or no parking, are violated by
// driving in with no signal, while the no-turn signs are followed that way. The stay rules look at
// speed or at a halt: 5 km/h without stopping fails a stop sign, while 20 km/h with a stop passes.
// Rows for rules other than traffic lights keep the light at Red.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, RuleJudgementTest,
    ::testing::Values(
        RuleCase{"isLeftTurn", kOps, Indicator::Left, Light::Red, 30, false, Verdict::Followed},
        RuleCase{"isLeftTurn", kOps, Indicator::Double, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isLeftTurn", kOps, Indicator::Right, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isRightTurn", kOps, Indicator::Right, Light::Red, 30, false, Verdict::Followed},
        RuleCase{"isRightTurn", kOps, Indicator::None, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isUTurn", kOps, Indicator::Right, Light::Red, 30, false, Verdict::Followed},
        RuleCase{"isUTurn", kOps, Indicator::Left, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isTrafficLights", kOps, Indicator::None, Light::Green, 30, false,
                 Verdict::Followed},
        RuleCase{"isTrafficLights", kOps, Indicator::None, Light::Yellow, 30, false,
                 Verdict::Violated},
        RuleCase{"isTrafficLights", kOps, Indicator::None, Light::Red, 30, false,
                 Verdict::Violated},
        RuleCase{"isConstructionSite", kOps, Indicator::None, Light::Red, 30, false,
                 Verdict::Violated},
        RuleCase{"isLaneChanges", kOps, Indicator::Left, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isNoParking", kOps, Indicator::None, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isExitRoad", kOps, Indicator::None, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isRoadClosed", kOps, Indicator::None, Light::Red, 30, false, Verdict::Violated},
        RuleCase{"isNotToTurnLeft", kOps, Indicator::None, Light::Red, 30, false,
                 Verdict::Followed},
        RuleCase{"isNotToTurnRight", kOps, Indicator::None, Light::Red, 30, false,
                 Verdict::Followed},
        RuleCase{"isTurningLeft", kOps, Indicator::None, Light::Red, 30, false, Verdict::Followed},
        RuleCase{"isTurnRightOrLeft", kOps, Indicator::None, Light::Red, 30, false,
                 Verdict::Followed},
        RuleCase{"isHumanWalking", kOps, Indicator::None, Light::Red, 30, false, Verdict::None},
        RuleCase{"isTest", kOps, Indicator::None, Light::Red, 30, false, Verdict::None},
        RuleCase{"isSpeedLimit", kStay, Indicator::None, Light::Red, 60, false, Verdict::Violated},
        RuleCase{"isSpeedLimit", kStay, Indicator::None, Light::Red, 45, false, Verdict::Followed},
        RuleCase{"isSchoolZone", kStay, Indicator::None, Light::Red, 45, false, Verdict::Violated},
        RuleCase{"isSchoolZone", kStay, Indicator::None, Light::Red, 35, false, Verdict::Followed},
        RuleCase{"isStopSign", kStay, Indicator::None, Light::Red, 20, true, Verdict::Followed},
        RuleCase{"isStopSign", kStay, Indicator::None, Light::Red, 5, false, Verdict::Violated},
        RuleCase{"isYield", kStay, Indicator::None, Light::Red, 20, true, Verdict::Followed},
        RuleCase{"isYield", kStay, Indicator::None, Light::Red, 5, false, Verdict::Violated}));

class CheckPointTriggerTest : public ds_testing::SchoolTest {
 protected:
  void SetUp() override {
    SchoolTest::SetUp();
    BuildController();
    BuildBus(-20.0f);
    Step();
  }
};

TEST_F(CheckPointTriggerTest, AFollowedLeftTurnSwitchesTheIndicatorOffAndBurstsCoins) {
  gc->leftHighlighter->SetActive(true);
  // Called directly, so the click counter stays at 0. The one click checked below is the trigger
  // pressing the button, whose listener calls LeftInd again and so switches the indicator off.
  gc->LeftInd();
  Rule(kOps, "isLeftTurn", 0.0f);
  // The front reaches the volume after 1 s at 36 km/h.
  Drive(36.0f, 1.1);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(lights->currentIndicatorState, Indicator::None);
  EXPECT_FALSE(gc->leftHighlighter->activeSelf());
  // The judgement came at about 1.0 s, so the coin burst is checked roughly 0.1, 1.1 and 3.6 s
  // after it: off, on, off.
  EXPECT_FALSE(gc->coinsSpreads->activeSelf());
  StepFor(1.0);
  EXPECT_TRUE(gc->coinsSpreads->activeSelf());
  StepFor(2.5);
  EXPECT_FALSE(gc->coinsSpreads->activeSelf());
}

TEST_F(CheckPointTriggerTest, AUTurnLeavesTheRightIndicatorOn) {
  gc->RightInd();
  Rule(kOps, "isUTurn", 0.0f);
  Drive(36.0f, 1.0);
  EXPECT_EQ(rightClicks, 0);
  EXPECT_EQ(lights->currentIndicatorState, Indicator::Right);
}

TEST_F(CheckPointTriggerTest, SpeedIsJudgedAtTheMomentTheLimitIsBroken) {
  Rule(kStay, "isSpeedLimit", 0.0f);
  gc->speedLimitIcon->SetActive(true);
  // At 51 km/h the bus covers 14.2 m, so its front is about 4 m inside when the speed rises to 52.
  Drive(51.0f, 1.0);  // inside at exactly the limit: no violation
  EXPECT_EQ(PopupCount(), 0);
  Drive(52.0f, 0.1);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_TRUE(trigger->ruleViolatedCheck);
  EXPECT_FALSE(gc->speedLimitIcon->activeSelf());
  const int coins = Coins();
  Drive(30.0f, 4.0);  // leaving gives no second verdict
  EXPECT_EQ(Coins(), coins);
}

TEST_F(CheckPointTriggerTest, TheFourStayRulesAreJudgedOncePerBus) {
  for (const char* flag : {"isSpeedLimit", "isStopSign", "isSchoolZone", "isYield"}) {
    SCOPED_TRACE(flag);
    // Volumes from the previous flag must go, or the bus would meet that rule again on this pass.
    for (auto* volume : platform::FindObjectsOfType<game::DS_TriggerCollider>()) {
      platform::DestroyImmediate(&volume->gameObject());
    }
    Place(-20.0f);
    Rule(kStay, flag, 0.0f);
    Drive(36.0f, 4.0);
    const int coins = Coins();
    ASSERT_NE(coins, 0);
    Place(-20.0f);
    Rule(kStay, flag, 0.0f);
    // The second drive is faster, and the table judges 60 km/h a violation of the speed limit.
    // Unchanged coins therefore mean no new verdict for that flag, not a repeat of the first.
    Drive(60.0f, 3.0);
    EXPECT_EQ(Coins(), coins) << "a second volume of the same kind judged the bus again";
    platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 0);
  }
}

TEST_F(CheckPointTriggerTest, TheGateHoldsTheNextJudgedVolumeUntilThePopupGoes) {
  Rule(kOps, "isRoadClosed", 0.0f);
  game::DS_TriggerCollider* second = Rule(kOps, "isRoadClosed", 18.0f);
  // The front meets the two volumes when the centre passes -10 and 8, at 1.0 s and 2.8 s. At 3.2 s
  // the first popup is still up, which keeps the gate closed.
  Drive(36.0f, 3.2);  // both entered within 2 s
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(second->gameObject().tag, kOps) << "a volume passed at a closed gate stays judged";
  StepFor(2.0);  // the first popup goes 4 s after it came
  EXPECT_EQ(PopupCount(), 0);
  EXPECT_FALSE(trigger->dsOperationHandled);
  // A centre at 10 puts the front at 15, 2 m past the near face at 13, so this is a fresh entry.
  Place(10.0f);  // back into the second volume
  Drive(36.0f, 0.2);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(second->gameObject().tag, "Untagged");
}

TEST_F(CheckPointTriggerTest, EveryEntryIntoAPersonCountsOnce) {
  Volume("Person", DS_CheckPointTrigger::kCivilianTag, -8.0f);
  Drive(10.0f, 2.0);  // in and staying inside
  EXPECT_EQ(PopupCount(), 1);
  Place(-30.0f);
  // The first popup is less than 4 s old when the second comes, so both are still there to be
  // counted.
  Drive(36.0f, 1.5);  // out, then in again
  EXPECT_EQ(PopupCount(), 2);
}

TEST_F(CheckPointTriggerTest, CoinsMayGoBelowZero) {
  platform::PrefsStore::SetInt(game::prefs_keys::kCoins, 10);
  // A loss is at least 30, so 10 coins end at -20 or lower; stoi reads the sign from the credit
  // text.
  trigger->RuleViolated();
  const std::string credit = trigger->currentCredit;
  EXPECT_EQ(Coins(), 10 + std::stoi(credit));
  EXPECT_LT(Coins(), 0);
}

TEST_F(CheckPointTriggerTest, AlertsShowTheirHintsOnceAndSlowTime) {
  auto* alert =
      Volume("Alert", DS_CheckPointTrigger::kAlertTag, 0.0f)->AddComponent<game::DS_AlertTrigger>();
  alert->isAlertPanel = true;
  alert->isTrafficLights = true;
  alert->isSchoolZone = true;
  Drive(36.0f, 1.2);
  EXPECT_TRUE(gc->missionAlertPanel->activeSelf());
  EXPECT_TRUE(gc->trafficLightParent->activeSelf());
  EXPECT_TRUE(gc->schoolZoneWarning->activeSelf());
  EXPECT_FALSE(gc->stopSign->activeSelf());
  EXPECT_FLOAT_EQ(platform::Time::timeScale, 0.25f);
  EXPECT_EQ(alert->gameObject().tag, "Untagged");
  EXPECT_EQ(PopupCount(), 0);
}

TEST_F(CheckPointTriggerTest, ThePopupShowsItsOwnJudgementInItsColour) {
  trigger->RuleViolated();
  Step();
  auto popups = gc->drivingCanvas->GetComponentsInChildren<game::DS_ClaimRewards>();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->creditText->color, (platform::Color{1, 0, 0, 1}));
  EXPECT_TRUE(popups[0]->cryEmoji->activeSelf());
  EXPECT_FALSE(popups[0]->happyEmoji->activeSelf());
  // A second judgement while the first popup is still up: the older one has to keep its own words
  // instead of showing the trigger's latest.
  trigger->RuleFollowed();
  Step();
  popups = gc->drivingCanvas->GetComponentsInChildren<game::DS_ClaimRewards>();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]->contextText->text, "  Rule Violated:  ");
  EXPECT_EQ(popups[1]->contextText->text, "  Rule Followed:  ");
  EXPECT_EQ(popups[1]->creditText->color, (platform::Color{0, 1, 0, 1}));
  EXPECT_TRUE(popups[1]->happyEmoji->activeSelf());
}

}  // namespace

namespace {

TEST_F(CheckPointTriggerTest, TheLightAtTheVolumeIsTheOneJudged) {
  auto light = [this](float z, game::TrafficLight::LightColor color) {
    platform::GameObject* post = Create("TrafficLight");
    post->transform().SetPosition({4.0f, 0.0f, z});
    post->AddComponent<game::TrafficLight>()->currentColor = color;
  };
  light(2.0f, game::TrafficLight::Red);
  light(200.0f, game::TrafficLight::Green);  // another crossing, made last
  // The HUD says green and so does the light made last; the red one at this volume must win over
  // both. The table's drives create no TrafficLight objects, and there the HUD lights decide.
  gc->greenLight->SetActive(true);
  Rule(kOps, "isTrafficLights", 0.0f);
  Drive(36.0f, 1.1);
  EXPECT_TRUE(trigger->ruleViolatedCheck) << "ran the red light at this crossing";
  EXPECT_EQ(PopupCount(), 1);
}

}  // namespace
