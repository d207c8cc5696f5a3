/*
 * Finds flags by name and sorts some of them into forbidden and permitted areas; a flag in neither
 * group makes neither test true.
 */
#include "drivingschool/ds_rule_flags.h"

#include <cstddef>

namespace game {

bool* DS_RuleFlags::Find(std::string_view name) {
  // The order must match kNames entry by entry, because the index of the name picks the pointer; a
  // flag inserted in one list alone would shift the names after it.
  bool* const flags[] = {&isLeftTurn,       &isRightTurn,    &isTrafficLights,  &isStopSign,
                         &isUTurn,          &isHumanWalking, &isSpeedLimit,     &isConstructionSite,
                         &isLaneChanges,    &isTest,         &isSchoolZone,     &isYield,
                         &isNoParking,      &isExitRoad,     &isRoadClosed,     &isNotToTurnLeft,
                         &isNotToTurnRight, &isTurningLeft,  &isTurnRightOrLeft};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return flags[i];
  }
  return nullptr;
}

bool DS_RuleFlags::ForbidsEntry() const {
  return isConstructionSite || isLaneChanges || isNoParking || isExitRoad || isRoadClosed;
}

bool DS_RuleFlags::PermitsEntry() const {
  return isNotToTurnLeft || isNotToTurnRight || isTurningLeft || isTurnRightOrLeft;
}

}  // namespace game
