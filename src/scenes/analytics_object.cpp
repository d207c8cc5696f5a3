#include "scenes/analytics_object.h"

#include "analytics/analytics_init.h"
#include "analytics/custom_analytics.h"

namespace game::scenes {

platform::GameObject* AddAnalytics() {
  platform::GameObject* analytics = platform::CreateGameObject("Analytics");
  // A wrapper already running from an earlier scene gives way to this one
  // without the service starting twice.
  analytics->AddComponent<CustomAnalytics>();
  analytics->AddComponent<AnalyticsInit>();
  return analytics;
}

}  // namespace game::scenes
