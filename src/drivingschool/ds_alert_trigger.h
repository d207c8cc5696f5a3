#pragma once
// On each "Alert" volume of a level: which hints it shows ahead of a rule, and
// whether it opens the alert panel.
#include "drivingschool/ds_rule_flags.h"
#include "platform/core/platform.h"

namespace game {

/// The alert flags of one alert volume; the bus's checkpoint trigger reads them.
class DS_AlertTrigger : public platform::Behaviour, public DS_RuleFlags {
 public:
  static inline platform::Ref<DS_AlertTrigger> instance;

  /// Opens the alert panel and slows time to a quarter.
  bool isAlertPanel = false;

  void Awake() override { instance = this; }
};

}  // namespace game
