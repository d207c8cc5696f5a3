/*
 * Pins down what the analytics wrapper sends to its service and what it logs, comparing full lists
 * so that an extra or reordered entry fails too. The fixture installs a new recording service and
 * clears the wrapper's static state before each test. Some tests start the wrapper by adding the
 * component and stepping a frame, while others set initiatedOnce directly to get the started
 * behaviour without a component.
 */
#include "analytics/custom_analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace game {
namespace {

using platform::RecordingAnalyticsService;
using Call = RecordingAnalyticsService::Call;
using Calls = std::vector<Call>;

class CustomAnalyticsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Statics outlive a test: a flag left true would let design events through where a later test
    // expects them held back.
    CustomAnalytics::initiatedOnce = false;
    CustomAnalytics::instance.reset();
    service = static_cast<RecordingAnalyticsService*>(
        &platform::AnalyticsService::SetCurrent(std::make_unique<RecordingAnalyticsService>()));
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::AnalyticsService::SetCurrent(nullptr);
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const auto& line : platform::Log::Captured()) lines.push_back(line.text);
    return lines;
  }

  // Not owned: SetCurrent took the unique_ptr, so this is for use only until TearDown replaces the
  // service.
  RecordingAnalyticsService* service = nullptr;
};

// The first rounding is to whole seconds, the second to tens, and both send halves to the even
// side. 14.9 becomes 15, then 1.5 tens, then 20, but 14.5 becomes 14 and so 10. 124.6 becomes 125,
// then 12.5 tens, and ends at 120.
TEST(CustomAnalyticsTimeTest, RoundsToTensWithHalvesToEvenTwice) {
  const std::vector<std::pair<float, const char*>> cases = {
      {14.9f, "20"}, {14.5f, "10"}, {25.0f, "20"}, {35.0f, "40"},   {4.0f, "0"},
      {15.0f, "20"}, {5.0f, "0"},   {0.0f, "0"},   {124.6f, "120"}, {-25.0f, "-20"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(CustomAnalytics::GetRoundedTime(seconds), text) << seconds;
  }
}

TEST(CustomAnalyticsTimeTest, TimeDifferenceTruncatesTowardZero) {
  CustomAnalytics::DateTime start = std::chrono::system_clock::now();
  auto ms = [](int n) { return std::chrono::milliseconds(n); };
  EXPECT_EQ(CustomAnalytics::TimeDifferenceInSeconds(start, start + ms(2900)), 2);
  EXPECT_EQ(CustomAnalytics::TimeDifferenceInSeconds(start, start + ms(3000)), 3);
  // Swapped arguments give -2.9 s. Truncation makes that -2, where rounding down would give -3.
  EXPECT_EQ(CustomAnalytics::TimeDifferenceInSeconds(start + ms(2900), start), -2);
}

TEST_F(CustomAnalyticsTest, LevelOperationsSendADesignAndAProgressionEventOnceStarted) {
  Create("Analytics")->AddComponent<CustomAnalytics>();
  Step();
  ASSERT_TRUE(CustomAnalytics::initiatedOnce);
  struct Case {
    void (*op)(int);
    const char* designEvent;
    const char* status;
  };
  for (const Case& c : {Case{&CustomAnalytics::LevelIsStarted, "Level_3_S", "Start"},
                        Case{&CustomAnalytics::LevelIsCompleted, "Level_3_C", "Complete"},
                        Case{&CustomAnalytics::LevelIsFailed, "Level_3_F", "Fail"}}) {
    // Drops the calls made at the start and by the previous case, so each comparison covers one
    // operation.
    service->Clear();
    platform::Log::ClearCapture();
    c.op(3);
    EXPECT_EQ(service->calls(), (Calls{{"DesignEvent", {c.designEvent}},
                                       {"ProgressionEvent", {c.status, "3", "0"}}}));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{std::string("Analytics: ") + c.designEvent,
                                        std::string("Level Progression Event : Level 3 : ") +
                                            c.status + " in 0 seconds"}));
  }
}

// No component exists here and initiatedOnce is false. Design and progression events are logged
// but not sent, while resource events go out regardless.
TEST_F(CustomAnalyticsTest, BeforeTheServiceStartsOnlyResourceEventsAreSent) {
  CustomAnalytics::LevelIsStarted(12);
  CustomAnalytics::eventMessage("Menu Opened");
  CustomAnalytics::GotCoins(500, CustomAnalytics::CurrencySourceOfGain::LevelComplete, 4);
  CustomAnalytics::LostCoins(1200, CustomAnalytics::CurrencySourceOfLoss::ModificationRims, 7);

  // A loss is told apart by the word Sink, not by a sign: the 1200 lost stays positive.
  EXPECT_EQ(service->calls(),
            (Calls{{"ResourceEvent", {"Source", "Coins", "500", "LevelComplete", "4"}},
                   {"ResourceEvent", {"Sink", "Coins", "1200", "ModificationRims", "7"}}}));
  EXPECT_EQ(
      LogLines(),
      (std::vector<std::string>{
          "Analytics: Level_12_S", "Level Progression Event : Level 12 : Start in 0 seconds",
          "Analytics: Menu_Opened", "Resource Event : Coins 500 : Source to LevelComplete : 4",
          "Resource Event : Coins 1200 : Sink to ModificationRims : 7"}));
}

TEST_F(CustomAnalyticsTest, DesignEventsTurnSpacesIntoUnderscores) {
  CustomAnalytics::initiatedOnce = true;
  // The double space and the trailing space each become an underscore, so names are neither
  // trimmed nor collapsed. The ad strings below keep their spaces, and the settings event leaves
  // neither a call nor a log line.
  CustomAnalytics::eventMessage("Bought bus  2 ");
  CustomAnalytics::SettingsEvent("music off");
  CustomAnalytics::AdCall(1, 3, "Ad Network", "menu reward");
  EXPECT_EQ(service->calls(), (Calls{{"DesignEvent", {"Bought_bus__2_"}},
                                     {"AdEvent", {"1", "3", "Ad Network", "menu reward"}}}));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Analytics: Bought_bus__2_"});
}

TEST_F(CustomAnalyticsTest, AFailingDesignSendIsLoggedAndSwallowed) {
  CustomAnalytics::initiatedOnce = true;
  service->ThrowOnNextDesignEvent("service offline");
  EXPECT_NO_THROW(CustomAnalytics::LevelIsCompleted(5));
  // The error line takes the place of the usual "Analytics: Level_5_C", and the progression event
  // still follows, so one failed send doesn't stop the other.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "Analytics: Error in Analytics: service offline",
                            "Level Progression Event : Level 5 : Complete in 0 seconds"}));
  EXPECT_EQ(service->calls(), (Calls{{"ProgressionEvent", {"Complete", "5", "0"}}}));
}

TEST_F(CustomAnalyticsTest, StartsTheServiceOnceAndSurvivesSceneChanges) {
  platform::SceneCatalog::Register("Next", nullptr);
  auto* first = Create("Analytics")->AddComponent<CustomAnalytics>();
  EXPECT_EQ(CustomAnalytics::Instance().get(), first);
  EXPECT_EQ(service->startCount(), 0) << "the service starts before the first frame";
  auto before = std::chrono::system_clock::now();
  Step();
  EXPECT_EQ(service->startCount(), 1);
  EXPECT_GE(first->startTime, before);

  // Set an hour back so that the later check proves a restart. Without this, startTime would
  // already be past `before` from the first step.
  first->startTime = before - std::chrono::hours(1);
  platform::SceneManager::LoadScene("Next");
  Step();
  // Must hold before `first` is read again, since a raw pointer can't tell whether its object was
  // destroyed with the scene.
  ASSERT_TRUE(CustomAnalytics::Instance());
  EXPECT_EQ(CustomAnalytics::Instance().get(), first) << "it outlives the scene";
  EXPECT_GE(first->startTime, before) << "a scene change restarts its clock";
  EXPECT_EQ(service->startCount(), 1);
  platform::SceneCatalog::Clear();
}

TEST_F(CustomAnalyticsTest, ASecondWrapperReplacesTheFirstWithoutRestarting) {
  auto* first = Create("Analytics")->AddComponent<CustomAnalytics>();
  Step();
  // A Ref tests false once its object is gone, so it can be checked after the replacement, unlike
  // the raw pointer.
  platform::Ref<platform::GameObject> firstObject = &first->gameObject();
  std::size_t listeners = platform::SceneManager::activeSceneChanged.size();

  auto* second = Create("SceneAnalytics")->AddComponent<CustomAnalytics>();
  EXPECT_FALSE(firstObject) << "the old wrapper's object goes at once";
  EXPECT_EQ(CustomAnalytics::Instance().get(), second);
  // The old wrapper stops listening at once, but the new one begins only in its first frame. The
  // count therefore dips by one here and is back after the next Step.
  EXPECT_EQ(platform::SceneManager::activeSceneChanged.size(), listeners - 1);
  Step();
  EXPECT_EQ(service->startCount(), 1);
  EXPECT_TRUE(CustomAnalytics::initiatedOnce);
  EXPECT_EQ(platform::SceneManager::activeSceneChanged.size(), listeners);
}

}  // namespace
}  // namespace game
