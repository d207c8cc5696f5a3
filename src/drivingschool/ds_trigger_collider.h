#pragma once
// On each judged volume ("DSOperations", "DSOperationsStay") of a level: which
// rules the bus is judged by there.
#include "drivingschool/ds_rule_flags.h"
#include "platform/core/platform.h"

namespace game {

/// The rule flags of one judged volume; the bus's checkpoint trigger reads them.
class DS_TriggerCollider : public platform::Behaviour, public DS_RuleFlags {
 public:
  static inline platform::Ref<DS_TriggerCollider> instance;

  void Awake() override { instance = this; }
};

}  // namespace game
