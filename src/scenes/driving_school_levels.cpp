/*
 * Turns the driving school's JSON into levels of plain poses, sizes and flags, and gives up with
 * an error at the first rule an entry breaks. The level list is walked in order, and one entry
 * passes through layered readers: grid cells become node ids, streets or coordinates become poses,
 * poses gain a size, and rules, crossings and bans build on those. A label travels down with the
 * entry and grows at each nesting step, so the error can name the exact spot. The shipped file is
 * read once, on first use, and later callers share that result.
 */
#include "scenes/driving_school_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/format.h"
#include "scenes/data_files.h"

namespace game::scenes {
namespace {

using nlohmann::json;
using platform::Vec3;

// Sizes of the volumes a level does not size itself: across, up, along.
constexpr Vec3 kCheckpointSize{7.0f, 5.0f, 3.0f};
// These defaults bypass the 0.5 to 120 metre check, which Volume applies only to a size written in
// the level.
constexpr Vec3 kAlertSize{7.0f, 5.0f, 4.0f};
constexpr Vec3 kOperationSize{6.0f, 5.0f, 3.0f};
constexpr Vec3 kStaySize{4.0f, 5.0f, 12.0f};
constexpr Vec3 kFailureSize{10.0f, 5.0f, 10.0f};
constexpr Vec3 kDestinationSize{5.0f, 5.0f, 8.0f};

/// Where an entry was found, for the error message: file and entry label.
struct Where {
  // Borrowed, so a Where must not outlive the string it was made with. The label is its own copy,
  // which lets In() extend it without changing the parent's.
  const std::string& file;
  std::string label;
  // Never returns, so the readers can use a value right after its check without an else branch.
  [[noreturn]] void Broken(const std::string& rule) const { BrokenData(file, label, rule); }
  // From "levels[2] (level 3)", In("rules[0]") gives "levels[2] (level 3) rules[0]".
  Where In(const std::string& part) const { return {file, label + " " + part}; }
};

// Both bounds are allowed values. A missing key and a value of the wrong type end in the same
// error.
float NumberIn(const json& e, const char* key, const Where& at, float lo, float hi) {
  if (!e.contains(key) || !e[key].is_number()) at.Broken(std::string(key) + " must be a number");
  // Read wide, so a huge number is refused instead of overflowing a float.
  double v = e[key].get<double>();
  // Negated so that a NaN, for which both comparisons are false, is refused as well.
  if (!(v >= lo && v <= hi)) {
    at.Broken(std::string(key) + " must be between " + platform::FormatFloat(lo) + " and " +
              platform::FormatFloat(hi));
  }
  // The range check comes first: the value now lies between two floats, so the narrowing cannot
  // overflow.
  return static_cast<float>(v);
}

// The fallback stands in only for an absent key. A key that is present but null, of another type
// or out of range is still an error, and the fallback itself is not checked against the bounds.
float OptionalNumber(const json& e, const char* key, const Where& at, float lo, float hi,
                     float fallback) {
  return e.contains(key) ? NumberIn(e, key, at, lo, hi) : fallback;
}

// Only the empty string is refused; a text made of blanks passes.
std::string Text(const json& e, const char* key, const Where& at) {
  if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty()) {
    at.Broken(std::string(key) + " must be a text that is not empty");
  }
  return e[key].get<std::string>();
}

/// The node of a [column, row] pair.
int Cell(const json& cell, const char* key, const Where& at, const CityLayout& city) {
  // The shape is tested before the elements are touched. A column written as 2.0 is held as a
  // floating-point number and is refused too.
  if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() ||
      !cell[1].is_number_integer()) {
    at.Broken(std::string(key) + " must be [column, row]");
  }
  // Held wide, so a huge number is off the grid instead of wrapping onto it.
  auto onGrid = [](const json& v, int count) {
    // The JSON parser holds non-negative whole numbers as unsigned and negative ones as signed, so
    // both forms are compared in their own type. Read as signed, a value above 2^63 would turn
    // negative.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() < static_cast<std::uint64_t>(count);
    return v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < count;
  };
  // NodeAt is reached only when both numbers are on the grid, so the conversions to int lose
  // nothing. A negative answer from it is treated like a cell outside the grid.
  int node = onGrid(cell[0], city.columns) && onGrid(cell[1], city.rows)
                 ? city.NodeAt(cell[0].get<int>(), cell[1].get<int>())
                 : -1;
  if (node < 0) at.Broken(std::string(key) + " is outside the grid");
  return node;
}

// Does no range check: the node must come from Cell, which lets no negative id through.
const Vec3& NodePosition(const CityLayout& city, int node) {
  return city.nodes[static_cast<std::size_t>(node)].position;
}

// Two nodes count as neighbours when their distance is the grid spacing, give or take a
// centimetre. With a spacing of 100, the same node (0) and a node two blocks on (200) both fail,
// as does a diagonal one (about 141).
bool Neighbours(const CityLayout& city, int a, int b) {
  return std::abs(glm::length(NodePosition(city, b) - NodePosition(city, a)) - city.spacing) <
         0.01f;
}

/// A pair of neighbouring intersections under `key`: [[c, r], [c, r]].
std::pair<int, int> Street(const json& e, const char* key, const Where& at,
                           const CityLayout& city) {
  if (!e.contains(key) || !e[key].is_array() || e[key].size() != 2) {
    at.Broken(std::string(key) + " must be [[column, row], [column, row]]");
  }
  int a = Cell(e[key][0], key, at, city);
  int b = Cell(e[key][1], key, at, city);
  if (!Neighbours(city, a, b))
    at.Broken(std::string(key) + " must join neighbouring intersections");
  // The written order is kept, because Place takes the first node as the start and drives towards
  // the second.
  return {a, b};
}

/// A place on the road: a street with metres along it, or a position and a heading.
LevelVolume Place(const json& e, const Where& at, const CityLayout& city) {
  if (!e.is_object()) at.Broken("must be an object");
  LevelVolume placed;
  // A street takes precedence: when an entry has both forms, its position and heading are not
  // read.
  if (e.contains("street")) {
    auto [a, b] = Street(e, "street", at, city);
    // Street has already made sure the nodes are one spacing apart, so this never normalizes a
    // zero vector.
    Vec3 dir = glm::normalize(NodePosition(city, b) - NodePosition(city, a));
    Vec3 right = RightOf(dir);
    float along = NumberIn(e, "at", at, 0.0f, city.spacing);
    float lateral = OptionalNumber(e, "lateral", at, -city.roadWidth, city.roadWidth, 0.0f);
    // Half a lane to the right of the street's centre line is the middle of the right-hand lane.
    // With lanes 4 metres wide that is 2 metres, and a lateral of -4 would then land in the middle
    // of the oncoming lane.
    Vec3 lane = NodePosition(city, a) + right * (city.laneWidth * 0.5f);
    placed.pose = {lane + dir * along + right * lateral, platform::LookRotation(dir)};
    // The node ids mark the place as lying on a street. ReadPedestrian depends on this, since the
    // coordinate form below leaves them at -1.
    placed.fromNode = a;
    placed.toNode = b;
    return placed;
  }
  if (!e.contains("position") || !e["position"].is_array() || e["position"].size() != 3) {
    at.Broken("needs a street and at, or a position [x, y, z] and a heading");
  }
  for (const json& v : e["position"]) {
    if (!v.is_number()) at.Broken("position must hold three numbers");
  }
  // The first and third coordinates may reach the city's edge, the height only 5 metres up or
  // down. They are compared as doubles before the conversion to float.
  const double reach = city.halfExtent();
  for (std::size_t i = 0; i < 3; ++i) {
    if (!(std::abs(e["position"][i].get<double>()) <= (i == 1 ? 5.0 : reach))) {
      at.Broken("position is outside the city");
    }
  }
  Vec3 p{e["position"][0].get<float>(), e["position"][1].get<float>(),
         e["position"][2].get<float>()};
  // Degrees about the upright axis. A full turn either way is accepted, so 270 and -90 mean the
  // same facing.
  float heading = NumberIn(e, "heading", at, -360.0f, 360.0f);
  placed.pose = {p, platform::Euler(0.0f, heading, 0.0f)};
  return placed;
}

/// A place with a size, standing on the road.
LevelVolume Volume(const json& e, const Where& at, const CityLayout& city, const Vec3& size) {
  LevelVolume v = Place(e, at, city);
  v.size = size;
  if (e.contains("size")) {
    const json& s = e["size"];
    if (!s.is_array() || s.size() != 3) at.Broken("size must be [across, up, along]");
    for (int i = 0; i < 3; ++i) {
      if (!s[static_cast<std::size_t>(i)].is_number()) at.Broken("size must hold three numbers");
      double n = s[static_cast<std::size_t>(i)].get<double>();
      if (!(n >= 0.5 && n <= 120.0)) at.Broken("size must be 0.5 to 120 metres each way");
      v.size[i] = static_cast<float>(n);
    }
  }
  // Replaces whatever height Place found, so a y written in a volume's position has no effect. A
  // box 5 metres high gets its centre at 2.5 and its bottom on the road.
  v.pose.position.y = v.size.y * 0.5f;
  return v;
}

// The spellings a level may use under "sign". Naming "none" takes away the sign that the flags
// would otherwise bring.
const std::vector<std::pair<const char*, RoadSign>>& SignNames() {
  static const std::vector<std::pair<const char*, RoadSign>> names = {
      {"none", RoadSign::None},
      {"stop", RoadSign::Stop},
      {"yield", RoadSign::Yield},
      {"speedLimit", RoadSign::SpeedLimit},
      {"schoolZone", RoadSign::SchoolZone},
      {"noEntry", RoadSign::NoEntry},
      {"roadClosed", RoadSign::RoadClosed},
      {"noLeftTurn", RoadSign::NoLeftTurn},
      {"noRightTurn", RoadSign::NoRightTurn},
      {"noParking", RoadSign::NoParking},
      {"construction", RoadSign::Construction},
      {"laneChange", RoadSign::LaneChange},
      {"uTurn", RoadSign::UTurn},
      {"exitRoad", RoadSign::ExitRoad},
      {"pedestrians", RoadSign::Pedestrians},
      {"trafficLight", RoadSign::TrafficLight},
  };
  return names;
}

/// The sign a judged volume puts up unless the level names another.
RoadSign SignFor(const RuleFlags& f) {
  // The first match wins, so the order decides what a volume with several flags shows: with both
  // isStopSign and isSchoolZone it puts up the stop sign. NoEntry is never derived here; a level
  // has to name it.
  if (f.isTrafficLights) return RoadSign::TrafficLight;
  if (f.isStopSign) return RoadSign::Stop;
  if (f.isYield) return RoadSign::Yield;
  if (f.isSpeedLimit) return RoadSign::SpeedLimit;
  if (f.isSchoolZone) return RoadSign::SchoolZone;
  if (f.isRoadClosed) return RoadSign::RoadClosed;
  if (f.isConstructionSite) return RoadSign::Construction;
  if (f.isLaneChanges) return RoadSign::LaneChange;
  if (f.isNoParking) return RoadSign::NoParking;
  if (f.isExitRoad) return RoadSign::ExitRoad;
  if (f.isNotToTurnLeft) return RoadSign::NoLeftTurn;
  if (f.isNotToTurnRight) return RoadSign::NoRightTurn;
  if (f.isUTurn) return RoadSign::UTurn;
  if (f.isHumanWalking) return RoadSign::Pedestrians;
  return RoadSign::None;
}

RuleVolume ReadRule(const json& e, const Where& at, const CityLayout& city) {
  if (!e.is_object()) at.Broken("must be an object");
  RuleVolume rule;
  rule.tag = Text(e, "tag", at);
  const bool alert = rule.tag == kAlertTag;
  const bool stay = rule.tag == kOperationsStayTag;
  if (!alert && !stay && rule.tag != kOperationsTag) {
    at.Broken("tag must be \"Alert\", \"DSOperations\" or \"DSOperationsStay\"");
  }
  if (!e.contains("flags") || !e["flags"].is_array() || e["flags"].empty()) {
    at.Broken("flags must list at least one rule flag");
  }
  for (const json& name : e["flags"]) {
    // Find points into rule.flags itself, so writing through the pointer sets the flag. A name
    // listed twice merely sets it again.
    bool* flag = name.is_string() ? rule.flags.Find(name.get<std::string>()) : nullptr;
    if (!flag) at.Broken("flags: " + name.dump() + " is not a rule flag");
    if (flag == &rule.flags.isAlertPanel && !alert) {
      at.Broken("isAlertPanel belongs on an \"Alert\" volume");
    }
    *flag = true;
  }
  rule.volume = Volume(e, at, city, alert ? kAlertSize : stay ? kStaySize : kOperationSize);
  // An alert volume has no sign by default, whatever its flags, but can still be given one by name
  // below.
  rule.sign = alert ? RoadSign::None : SignFor(rule.flags);
  if (e.contains("sign")) {
    if (!e["sign"].is_string()) at.Broken("sign must be the name of a road sign");
    std::string name = e["sign"].get<std::string>();
    auto found = std::find_if(SignNames().begin(), SignNames().end(),
                              [&](const auto& entry) { return name == entry.first; });
    if (found == SignNames().end()) at.Broken("sign: \"" + name + "\" is not a road sign");
    rule.sign = found->second;
  }
  // A stop line asks for 2 seconds, a yield line for half a second and anything else for none.
  // With both flags set the stop line's value applies.
  float standing = rule.flags.isStopSign ? 2.0f : rule.flags.isYield ? 0.5f : 0.0f;
  rule.stopSeconds = OptionalNumber(e, "stopSeconds", at, 0.0f, 10.0f, standing);
  return rule;
}

LevelPedestrian ReadPedestrian(const json& e, const Where& at, const CityLayout& city) {
  LevelVolume place = Place(e, at, city);
  // The walk is measured from the lane, so a place given by coordinates cannot serve.
  if (place.fromNode < 0) at.Broken("a crossing must be placed on a street");
  Vec3 dir = place.pose.rotation * platform::kForward;
  Vec3 right = RightOf(dir);
  // From the pavement on the right to the one on the left, across both lanes.
  Vec3 middle = place.pose.position - right * (city.laneWidth * 0.5f);
  // Half the road and one metre more: on a road 8 metres wide the walk is 10 metres, ending a
  // metre beyond either edge. A lateral in the entry shifts both ends together.
  float reach = city.roadWidth * 0.5f + 1.0f;
  LevelPedestrian walker;
  walker.from = middle + right * reach;
  walker.to = middle - right * reach;
  walker.speed = OptionalNumber(e, "speed", at, 0.3f, 3.0f, 1.2f);
  return walker;
}

// Runs `read` over the array under `key`, labelling entries as "rules[0]", "rules[1]" and so on.
// An absent key gives an empty list, so a caller that needs entries has to test for that itself.
template <typename T, typename Read>
std::vector<T> List(const json& e, const char* key, const Where& at, Read read) {
  std::vector<T> out;
  if (!e.contains(key)) return out;
  if (!e[key].is_array()) at.Broken(std::string(key) + " must be a list");
  for (std::size_t i = 0; i < e[key].size(); ++i) {
    out.push_back(read(e[key][i], at.In(std::string(key) + "[" + std::to_string(i) + "]")));
  }
  return out;
}

// Leaves level.level at its default; FromJson sets it once the numbering is checked.
DrivingSchoolLevel ReadLevel(const json& e, const Where& at, const CityLayout& city) {
  if (!e.is_object()) at.Broken("must be an object");
  DrivingSchoolLevel level;
  level.title = Text(e, "title", at);
  level.icon = Text(e, "icon", at);
  const auto& icons = DrivingSchoolData::IconNames();
  if (std::find(icons.begin(), icons.end(), level.icon) == icons.end()) {
    at.Broken("icon: \"" + level.icon + "\" is not an icon of the school");
  }
  level.instruction = Text(e, "instruction", at);
  level.alert = Text(e, "alert", at);
  level.countdown = NumberIn(e, "countdown", at, 30.0f, 900.0f);
  if (e.contains("traffic")) {
    if (!e["traffic"].is_boolean()) at.Broken("traffic must be true or false");
    level.traffic = e["traffic"].get<bool>();
  }
  if (!e.contains("start")) at.Broken("start is required (where the bus starts)");
  // Only the pose is kept. Unlike a volume's, its height is not reset, so a start given by
  // coordinates keeps the y it was written with.
  level.busStart = Place(e["start"], at.In("start"), city).pose;
  level.checkpoints = List<LevelVolume>(e, "checkpoints", at, [&](const json& c, const Where& w) {
    return Volume(c, w, city, kCheckpointSize);
  });
  // Catches an absent list as well as an empty one, since List returns the same for both.
  if (level.checkpoints.empty()) at.Broken("checkpoints must list at least one checkpoint");
  if (!e.contains("destination")) at.Broken("destination is required");
  level.destination = Volume(e["destination"], at.In("destination"), city, kDestinationSize);
  if (e.contains("parking")) {
    level.parkingMarker = Place(e["parking"], at.In("parking"), city).pose;
  } else {
    // A little way on and over to the kerb, where a bus would be left.
    const Pose& d = level.destination.pose;
    Vec3 dir = d.rotation * platform::kForward;
    // The height is set to 0 because the destination's centre floats half its height above the
    // road, 2.5 metres at the default size.
    level.parkingMarker = {
        Vec3{d.position.x, 0.0f, d.position.z} + dir * 3.0f + RightOf(dir) * 0.8f, d.rotation};
  }
  level.rules = List<RuleVolume>(
      e, "rules", at, [&](const json& r, const Where& w) { return ReadRule(r, w, city); });
  level.failures = List<LevelVolume>(e, "failures", at, [&](const json& f, const Where& w) {
    return Volume(f, w, city, kFailureSize);
  });
  level.pedestrians = List<LevelPedestrian>(
      e, "pedestrians", at,
      [&](const json& p, const Where& w) { return ReadPedestrian(p, w, city); });
  // An entry closes one direction only; closing the whole street takes a second entry with the
  // nodes swapped.
  level.closedLanes = List<ClosedLane>(e, "closedLanes", at, [&](const json& c, const Where& w) {
    if (!c.is_object()) w.Broken("must be an object");
    auto [a, b] = Street(c, "street", w, city);
    return ClosedLane{a, b};
  });
  level.bannedTurns = List<BannedTurn>(e, "bannedTurns", at, [&](const json& t, const Where& w) {
    if (!t.is_object() || !t.contains("from") || !t.contains("at") || !t.contains("to")) {
      w.Broken("a banned turn needs from, at and to ([column, row] each)");
    }
    BannedTurn turn{Cell(t["from"], "from", w, city), Cell(t["at"], "at", w, city),
                    Cell(t["to"], "to", w, city)};
    // Nothing requires from and to to differ, so a ban on turning back at an intersection can be
    // written with the same cell for both.
    if (!Neighbours(city, turn.fromNode, turn.atNode) ||
        !Neighbours(city, turn.atNode, turn.toNode)) {
      w.Broken("from and to must be neighbours of at");
    }
    return turn;
  });
  return level;
}

}  // namespace

// Hides the base class's Find and adds the one flag the base does not know; other names are passed
// on to it.
bool* RuleFlags::Find(std::string_view name) {
  return name == "isAlertPanel" ? &isAlertPanel : DS_RuleFlags::Find(name);
}

// The pointer leads into `levels` and holds only as long as that vector is not changed.
const DrivingSchoolLevel* DrivingSchoolData::Find(int level) const {
  if (level < 1 || level > count()) return nullptr;
  return &levels[static_cast<std::size_t>(level - 1)];
}

const std::vector<std::string>& DrivingSchoolData::IconNames() {
  static const std::vector<std::string> icons = {
      "leftTurn",     "rightTurn", "trafficLight", "stopSign",   "speedLimit",  "schoolZone",
      "yield",        "noEntry",   "roadClosed",   "uTurn",      "pedestrians", "laneChange",
      "construction", "noParking", "exitRoad",     "noLeftTurn", "noRightTurn", "testDrive"};
  return icons;
}

DrivingSchoolData DrivingSchoolData::FromJson(const json& data, const std::string& fileName,
                                              const CityLayout& city) {
  DrivingSchoolData school;
  if (!data.is_object() || !data.contains("levels") || !data["levels"].is_array() ||
      data["levels"].empty()) {
    BrokenData(fileName, "levels", "a list of at least one level is required");
  }
  const json& levels = data["levels"];
  // The limit is also spelled out in the message, which has to follow when kMaxLevels changes.
  if (levels.size() > static_cast<std::size_t>(kMaxLevels)) {
    BrokenData(fileName, "levels", "the school has at most 20 levels");
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    Where at{fileName, "levels[" + std::to_string(i) + "]"};
    const json& entry = levels[i];
    if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_number_integer()) {
      at.Broken("level is required (a whole number)");
    }
    const json& given = entry["level"];
    // Extended only once the number is known to be whole, so later errors read "levels[0] (level
    // 1) ...".
    at.label += " (level " + given.dump() + ")";
    // The stored level indexes the list, so the numbers run 1, 2, 3... without a gap;
    // compared wide, so 2^32 + 1 is not taken as level 1.
    const std::uint64_t expected = i + 1;
    if (given.is_number_unsigned()
            ? given.get<std::uint64_t>() != expected
            : given.get<std::int64_t>() != static_cast<std::int64_t>(expected)) {
      at.Broken("levels must be numbered 1, 2, 3... in order; expected " + std::to_string(i + 1));
    }
    DrivingSchoolLevel level = ReadLevel(entry, at, city);
    level.level = static_cast<int>(expected);
    school.levels.push_back(std::move(level));
  }
  return school;
}

// Built on the first call. If reading throws, nothing is kept and the next call tries again.
const DrivingSchoolData& DrivingSchoolData::Default() {
  static const DrivingSchoolData school =
      FromJson(LoadDataFile("drivingschool.json"), "drivingschool.json", CityLayout::Default());
  return school;
}

}  // namespace game::scenes
