#pragma once
// The driving school's levels as numbers, read from data/drivingschool.json:
// where the bus starts, the route of checkpoints through the city, the rule
// volumes the bus is judged by, the destination and its parking marker, the
// failure volumes, the people crossing, the roads the level closes, the
// countdown and the texts of the instruction and alert panels.
//
// Places are written against the city: {"street": [[c, r], [c, r]], "at": m}
// is the centre line of the right-hand lane from the first intersection
// towards the second, m metres from the first one's centre, facing that way
// ("lateral" moves it to the right, negative to the left). Every place is
// resolved here, so the scene and its components read plain poses and sizes.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "drivingschool/ds_rule_flags.h"
#include "platform/core/math.h"
#include "scenes/city_layout.h"

namespace game::scenes {

/// A box standing on the road: centre (half its height above the road),
/// rotation (its +Z the way the bus drives) and size (x across, y up, z along).
struct LevelVolume {
  Pose pose;
  platform::Vec3 size{4.0f, 4.0f, 4.0f};
  /// The lane (node ids, from -> to) the box was placed on; -1 when placed by coordinates.
  int fromNode = -1;
  int toNode = -1;
};

/// The rule flags a volume carries: the school's own 19, judged by the checkpoints, and
/// `isAlertPanel`, which only means something on an "Alert" volume.
struct RuleFlags : game::DS_RuleFlags {
  bool isAlertPanel = false;

  /// The flag of that name ("isLeftTurn", "isAlertPanel"), or null when there is none.
  bool* Find(std::string_view name);
};

/// What the world shows at a rule volume, for the player to read before it.
enum class RoadSign {
  None,
  Stop,
  Yield,
  SpeedLimit,
  SchoolZone,
  NoEntry,
  RoadClosed,
  NoLeftTurn,
  NoRightTurn,
  NoParking,
  Construction,
  LaneChange,
  UTurn,
  ExitRoad,
  Pedestrians,
  TrafficLight,
};

/// One invisible rule volume of a level.
struct RuleVolume {
  /// The tag the volume carries: "Alert", "DSOperations" or "DSOperationsStay".
  std::string tag;
  LevelVolume volume;
  RuleFlags flags;
  /// The sign (and its road markings, lights or cones) the world puts up at the
  /// volume; by default the one its flags call for.
  RoadSign sign = RoadSign::None;
  /// A stop or yield line: seconds the model pupil stands at it.
  float stopSeconds = 0.0f;
};

/// A person walking to and fro across the road (tag "Civilian" on their volume).
struct LevelPedestrian {
  platform::Vec3 from{0.0f};
  platform::Vec3 to{0.0f};
  /// Metres a second.
  float speed = 1.2f;
};

/// A lane (from -> to, node ids) no vehicle of the level drives into.
struct ClosedLane {
  int fromNode = 0;
  int toNode = 0;
};

/// A turn no vehicle of the level takes: arriving at `atNode` from `fromNode`,
/// leaving towards `toNode`.
struct BannedTurn {
  int fromNode = 0;
  int atNode = 0;
  int toNode = 0;
};

/// One level of the driving school, everything resolved against the city.
struct DrivingSchoolLevel {
  /// 1-based, as stored under "DrivingSchoolLevel".
  int level = 1;
  /// Texts of the instruction and alert panels (InstructionsData).
  std::string title;
  /// The rule's icon, one of DrivingSchoolData::IconNames().
  std::string icon;
  std::string instruction;
  std::string alert;
  /// Seconds on the level's countdown (DSLevelTimer).
  float countdown = 120.0f;
  /// The level asks for traffic (DS_MissionController.isTrafficOn).
  bool traffic = false;
  /// Where the bus is spawned, on the road, facing the way it drives.
  Pose busStart;
  /// The route's checkpoints in driving order (tag "CheckPoint").
  std::vector<LevelVolume> checkpoints;
  /// The destination volume at the end of the route, and where the bus is parked on arrival.
  LevelVolume destination;
  Pose parkingMarker;
  std::vector<RuleVolume> rules;
  /// Volumes tagged "LevelFailed".
  std::vector<LevelVolume> failures;
  std::vector<LevelPedestrian> pedestrians;
  std::vector<ClosedLane> closedLanes;
  std::vector<BannedTurn> bannedTurns;
};

/// The driving school's data: the levels in order.
struct DrivingSchoolData {
  /// The most levels the school's progression runs to.
  static constexpr int kMaxLevels = 20;

  std::vector<DrivingSchoolLevel> levels;

  /// The level numbered `level` (1-based), or null when the school has no such level.
  const DrivingSchoolLevel* Find(int level) const;
  int count() const { return static_cast<int>(levels.size()); }

  /// The icons a level may name.
  static const std::vector<std::string>& IconNames();
  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static DrivingSchoolData FromJson(const nlohmann::json& data, const std::string& fileName,
                                    const CityLayout& city);
  /// data/drivingschool.json against the default city.
  static const DrivingSchoolData& Default();
};

/// The tag names of rule volumes.
inline constexpr const char* kAlertTag = "Alert";
inline constexpr const char* kOperationsTag = "DSOperations";
inline constexpr const char* kOperationsStayTag = "DSOperationsStay";

}  // namespace game::scenes
