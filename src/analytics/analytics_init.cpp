/*
 * Decides from the saved consent value whether the started service submits events: a stored 1
 * disables submission, while a missing value counts as 0.
 */
#include "analytics/analytics_init.h"

#include "platform/services/analytics_service.h"
#include "platform/services/prefs_store.h"
#include "shell/prefs_keys.h"

namespace game {

void AnalyticsInit::Start() {
  int personalizedAds = platform::PrefsStore::GetInt(prefs_keys::kPersonalizedAds, 0);
  auto& service = platform::AnalyticsService::Current();
  service.Start();
  service.SetEnabled(personalizedAds != 1);
}

}  // namespace game
