#pragma once
// The rules a driving-school volume stands for, as set in a level's contents.
#include <array>
#include <string_view>

namespace game {

/// The 19 rule flags shared by the judged volumes and the alert volumes, in the level data's
/// order. A plain record: the components that carry it add behaviour.
struct DS_RuleFlags {
  bool isLeftTurn = false;
  bool isRightTurn = false;
  bool isTrafficLights = false;
  bool isStopSign = false;
  bool isUTurn = false;
  bool isHumanWalking = false;
  bool isSpeedLimit = false;
  bool isConstructionSite = false;
  bool isLaneChanges = false;
  bool isTest = false;
  bool isSchoolZone = false;
  bool isYield = false;
  bool isNoParking = false;
  bool isExitRoad = false;
  bool isRoadClosed = false;
  bool isNotToTurnLeft = false;
  bool isNotToTurnRight = false;
  bool isTurningLeft = false;
  bool isTurnRightOrLeft = false;

  static constexpr std::array<std::string_view, 19> kNames = {
      "isLeftTurn",       "isRightTurn",    "isTrafficLights",  "isStopSign",
      "isUTurn",          "isHumanWalking", "isSpeedLimit",     "isConstructionSite",
      "isLaneChanges",    "isTest",         "isSchoolZone",     "isYield",
      "isNoParking",      "isExitRoad",     "isRoadClosed",     "isNotToTurnLeft",
      "isNotToTurnRight", "isTurningLeft",  "isTurnRightOrLeft"};

  /// The flag of that name, or null when no flag is called so.
  bool* Find(std::string_view name);
  /// A forbidden area (road works, lane change, no parking, exit road, road closed): entering
  /// the volume is always a violation, so a careful driver keeps out of it.
  bool ForbidsEntry() const;
  /// A manoeuvre that is always right where the volume stands (not turning where it is
  /// banned, taking the allowed way): entering it is always a followed rule.
  bool PermitsEntry() const;
};

}  // namespace game
