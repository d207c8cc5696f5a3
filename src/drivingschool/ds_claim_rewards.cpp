/*
 * Copies the trigger's last judgement into the popup as it is enabled, so the trigger must record
 * the result before creating it. The popup then schedules its own destruction. OnDestroy clears
 * dsOperationHandled, which lets the trigger judge the next operation.
 */
#include "drivingschool/ds_claim_rewards.h"

#include "drivingschool/ds_check_point_trigger.h"
#include "platform/present/ui/ui_text.h"

namespace game {

void DS_ClaimRewards::OnEnable() {
  DS_CheckPointTrigger* trigger = DS_CheckPointTrigger::instance.get();
  if (trigger) {
    const bool violated = trigger->ruleViolatedCheck;
    if (creditText) creditText->color = violated ? kViolatedTint : kFollowedTint;
    platform::GameObject* emoji = violated ? cryEmoji.get() : happyEmoji.get();
    if (emoji) emoji->SetActive(true);
    if (contextText && creditText) trigger->ManageMissionClaimRewards(*contextText, *creditText);
  }
  platform::Destroy(&gameObject(), kLifeSeconds);
}

void DS_ClaimRewards::OnDestroy() {
  if (DS_CheckPointTrigger* trigger = DS_CheckPointTrigger::instance.get()) {
    trigger->dsOperationHandled = false;
  }
}

}  // namespace game
