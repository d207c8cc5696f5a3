#pragma once
// Starts the analytics service and honours the player's consent value.
#include "platform/core/component.h"

namespace game {

/// Starts the service; "personalizedAds" = 1 switches event submission off.
class AnalyticsInit : public platform::Behaviour {
 public:
  void Start() override;
};

}  // namespace game
