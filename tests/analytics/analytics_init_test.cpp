/*
 * Runs the component against a recording service and compares the whole call list, order included,
 * for a table of stored consent values. Engine, service and preferences are set up anew for each
 * row, so no row sees the one before.
 */
#include "analytics/analytics_init.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using platform::RecordingAnalyticsService;
using Calls = std::vector<RecordingAnalyticsService::Call>;

class AnalyticsInitTest : public testing_support::EngineTest {
 protected:
  // The recorder stays installed during the base teardown and is removed afterwards, so it doesn't
  // reach later tests.
  void TearDown() override {
    EngineTest::TearDown();
    platform::AnalyticsService::SetCurrent(nullptr);
  }
};

TEST_F(AnalyticsInitTest, StartsTheServiceAndSwitchesSubmissionOffOnlyForConsentValueOne) {
  // nullopt leaves the preference unset, which must act like 0. The rows 2 and -1 show that
  // submission stops for exactly 1, not for non-zero values in general.
  const std::vector<std::pair<std::optional<int>, bool>> cases = {
      {std::nullopt, true}, {0, true}, {1, false}, {2, true}, {-1, true}};
  for (const auto& [personalizedAds, enabled] : cases) {
    platform::Engine::Reset();
    auto& service = static_cast<RecordingAnalyticsService&>(
        platform::AnalyticsService::SetCurrent(std::make_unique<RecordingAnalyticsService>()));
    platform::PrefsStore::DeleteAll();
    if (personalizedAds)
      platform::PrefsStore::SetInt(prefs_keys::kPersonalizedAds, *personalizedAds);

    Create("Analytics")->AddComponent<AnalyticsInit>();
    EXPECT_TRUE(service.calls().empty()) << "nothing happens before the first frame";
    Step();
    EXPECT_EQ(service.calls(), (Calls{{"Start", {}}, {"SetEnabled", {enabled ? "true" : "false"}}}))
        << personalizedAds.value_or(-99);
  }
}

}  // namespace
}  // namespace game
