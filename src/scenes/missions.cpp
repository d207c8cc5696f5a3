/*
 * Turns career JSON into checked mission records and works out how much time each level gets.
 * CareerData::FromJson passes each entry to ReadMission, which resolves stop names and the bus's
 * start against the city, then walks the stops in serving order and adds up the road between them.
 * That length and the number of stops give the level time. Broken input ends in BrokenData with
 * the file, the entry and the rule, so checks come before the reads that rely on them.
 * RoadDistance keeps its road graph between calls.
 */
#include "scenes/missions.h"

#include <cmath>
#include <set>

#include "career/level_controller.h"
#include "platform/vehicle/road_graph.h"
#include "scenes/data_files.h"

namespace game::scenes {
namespace {

using nlohmann::json;

// Keeps the file's order and any repeated stop, since the route is driven in just that order. An
// empty list passes here; ReadMission decides whether it is allowed once it knows which list the
// level serves first.
std::vector<std::string> StopNames(const json& entry, const char* key, const std::string& file,
                                   const std::string& label, const CityLayout& city) {
  if (!entry.contains(key) || !entry[key].is_array()) {
    BrokenData(file, label, std::string(key) + " must be a list of stop names");
  }
  std::vector<std::string> names;
  for (const json& name : entry[key]) {
    if (!name.is_string()) BrokenData(file, label, std::string(key) + " must hold stop names");
    std::string stop = name.get<std::string>();
    if (!city.FindStop(stop)) {
      BrokenData(file, label, std::string(key) + ": \"" + stop + "\" is not a stop of the city");
    }
    names.push_back(std::move(stop));
  }
  return names;
}

/// True when a bus standing at `p` would be in a building (with the half width of a bus around it).
bool InsideABuilding(const CityLayout& city, const platform::Vec3& p) {
  // Each building grows by this much on all four sides, and the point must lie within both spans.
  // A building 20 m wide centred on x 0 blocks x values between -11.3 and 11.3; height plays no
  // part.
  constexpr float kBusHalfWidth = 1.3f;
  for (const auto& b : city.buildings) {
    if (std::abs(p.x - b.center.x) < b.size.x * 0.5f + kBusHalfWidth &&
        std::abs(p.z - b.center.z) < b.size.z * 0.5f + kBusHalfWidth) {
      return true;
    }
  }
  return false;
}

// Takes either a stop and a distance before it, or a free position with a heading. When both forms
// are given, the stop form wins and the position is not read.
Pose BusStart(const json& entry, const std::string& file, const std::string& label,
              const CityLayout& city) {
  if (!entry.contains("busStart") || !entry["busStart"].is_object()) {
    BrokenData(file, label,
               "busStart is required ({\"stop\", \"back\"} or {\"position\", \"heading\"})");
  }
  const json& start = entry["busStart"];
  if (start.contains("stop")) {
    if (!start["stop"].is_string()) BrokenData(file, label, "busStart.stop must be a stop name");
    const CityLayout::Stop* stop = city.FindStop(start["stop"].get<std::string>());
    if (!stop) {
      BrokenData(
          file, label,
          "busStart.stop: \"" + start["stop"].get<std::string>() + "\" is not a stop of the city");
    }
    if (!start.contains("back") || !start["back"].is_number()) {
      BrokenData(file, label, "busStart.back must be the metres before the stop");
    }
    // Far enough that the bus starts clear of the stop volume, near enough to stay on its street.
    auto back = static_cast<float>(
        CheckedNumber(start["back"], "busStart.back (metres)", 15.0, 45.0, {file, label}));
    // Backs away against the stop's own direction and keeps its rotation, so the bus only has to
    // drive straight ahead. For a stop at z 100 facing +z, a back of 20 puts the bus at z 80.
    platform::Vec3 forward = stop->pose.rotation * platform::kForward;
    return {stop->pose.position - forward * back, stop->pose.rotation};
  }
  if (!start.contains("position") || !start["position"].is_array() ||
      start["position"].size() != 3 || !start.contains("heading") ||
      !start["heading"].is_number()) {
    BrokenData(file, label,
               "busStart needs a stop and back, or a position [x, y, z] and a heading");
  }
  const DataEntry at{file, label};
  // The city's half extent bounds x and z on both sides of the origin, so a mistyped coordinate
  // fails here and not as a bus spawned outside the city.
  const float reach = city.halfExtent();
  platform::Vec3 p{
      static_cast<float>(
          CheckedNumber(start["position"][0], "busStart.position x", -reach, reach, at)),
      static_cast<float>(CheckedNumber(start["position"][1], "busStart.position y", -1.0, 5.0, at)),
      static_cast<float>(
          CheckedNumber(start["position"][2], "busStart.position z", -reach, reach, at))};
  auto heading = static_cast<float>(
      CheckedNumber(start["heading"], "busStart.heading (degrees)", -360.0, 360.0, at));
  if (InsideABuilding(city, p)) BrokenData(file, label, "busStart.position is inside a building");
  return {p, platform::Euler(0.0f, heading, 0.0f)};
}

// Reads the level number first, because later error labels name it and because it alone decides
// whether pickups or drop-offs come first. Route length and level time come last, as they need the
// stops and the bus's pose.
MissionRecord ReadMission(const json& entry, std::size_t index, const std::string& file,
                          const CityLayout& city) {
  std::string label = "missions[" + std::to_string(index) + "]";
  if (!entry.is_object()) BrokenData(file, label, "must be an object");
  MissionRecord mission;
  if (!entry.contains("levelNo") || !entry["levelNo"].is_number()) {
    BrokenData(file, label, "levelNo is required (a whole number)");
  }
  // Levels count from 0, so the highest number accepted is 9.
  mission.levelNo = static_cast<int>(
      CheckedWhole(entry["levelNo"], "levelNo", 0, CareerData::kLevels - 1, {file, label}));
  label += " (levelNo " + std::to_string(mission.levelNo) + ")";
  if (!entry.contains("instruction") || !entry["instruction"].is_string() ||
      entry["instruction"].get<std::string>().empty()) {
    BrokenData(file, label, "instruction must be a text that is not empty");
  }
  mission.instruction = entry["instruction"].get<std::string>();
  if (entry.contains("openingScene")) {
    if (!entry["openingScene"].is_string() || entry["openingScene"].get<std::string>().empty()) {
      BrokenData(file, label, "openingScene, when given, must be a text that is not empty");
    }
    mission.openingScene = entry["openingScene"].get<std::string>();
  }
  if (!entry.contains("dropAtMultipleStops") || !entry["dropAtMultipleStops"].is_boolean()) {
    BrokenData(file, label, "dropAtMultipleStops is required (true or false)");
  }
  mission.dropAtMultipleStops = entry["dropAtMultipleStops"].get<bool>();
  mission.picks = StopNames(entry, "picks", file, label, city);
  mission.drops = StopNames(entry, "drops", file, label, city);
  if (!entry.contains("cast") || !entry["cast"].is_number()) {
    BrokenData(file, label, "cast is required (the number of passengers)");
  }
  mission.castSize =
      static_cast<int>(CheckedWhole(entry["cast"], "cast (passengers)", CareerData::kMinCast,
                                    CareerData::kMaxCast, {file, label}));
  const bool pickFirst = LevelController::IsPickFirst(mission.levelNo);
  // Only the list served first must have a stop in it; the other may be empty.
  if (pickFirst && mission.picks.empty()) {
    BrokenData(file, label, "a pick-first level needs at least one pickup stop");
  }
  if (!pickFirst && mission.drops.empty()) {
    BrokenData(file, label, "a drop-first level needs at least one drop-off stop");
  }
  // The cast rides between stops only as children of the bus: without the flag a
  // drop-off after the first would send them walking from where they were left.
  const bool needsRide = !pickFirst || mission.drops.size() > 1;
  if (needsRide && !mission.dropAtMultipleStops) {
    BrokenData(file, label,
               "dropAtMultipleStops must be true on drop-first levels and with more than one "
               "drop-off stop");
  }
  mission.busPose = BusStart(entry, file, label, city);
  // Each leg starts from the pose of the stop just left, heading included, so the sum follows the
  // bus through the whole route and not from its start to each stop.
  Pose at = mission.busPose;
  for (const std::string& name : mission.StopsInOrder()) {
    const CityLayout::Stop* stop = city.FindStop(name);
    mission.routeLength += RoadDistance(city, at, stop->pose);
    at = stop->pose;
  }
  // Pickups and drop-offs are counted apart, so a stop found in both lists is charged twice.
  mission.levelTime = CareerData::LevelTimeFor(
      mission.routeLength, static_cast<int>(mission.picks.size() + mission.drops.size()));
  if (!mission.openingScene.empty()) {
    // The 8 s scene is rounded up to 10 s, which keeps the level time a multiple of five.
    mission.levelTime += std::ceil(CareerData::kOpeningSceneSeconds / 5.0f) * 5.0f;
  }
  return mission;
}

}  // namespace

// With picks A, B and drop C, a pick-first level gives A, B, C and a drop-first level C, A, B.
std::vector<std::string> MissionRecord::StopsInOrder() const {
  const bool pickFirst = LevelController::IsPickFirst(levelNo);
  std::vector<std::string> order = pickFirst ? picks : drops;
  const auto& rest = pickFirst ? drops : picks;
  order.insert(order.end(), rest.begin(), rest.end());
  return order;
}

float RoadDistance(const CityLayout& city, const Pose& from, const Pose& to) {
  // The graph is built on the first call and kept until a call brings a layout at another address,
  // so the legs of one career share a single build.
  static const CityLayout* graphCity = nullptr;
  static platform::RoadGraph graph;
  if (graphCity != &city) {
    // An unreadable graph is replaced by an empty one, so no exception leaves this step on that
    // account.
    graph =
        platform::RoadGraph::FromJson(city.RoadGraphJson().dump()).value_or(platform::RoadGraph{});
    graphCity = &city;
  }
  platform::Vec3 heading = from.rotation * platform::kForward;
  platform::Vec3 toHeading = to.rotation * platform::kForward;
  std::vector<platform::Vec3> path =
      graph.PlanPath(from.position, heading, to.position, &toHeading);
  // Adds up the flat distance between neighbouring points, leaving height out. A path of fewer
  // than two points measures 0.
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) {
    platform::Vec3 d = path[i] - path[i - 1];
    length += std::sqrt(d.x * d.x + d.z * d.z);
  }
  return length;
}

// The margin stretches driving and stops but not the fixed opening. For 1000 m and two stops: 180
// s + 50 s = 230 s, times 1.4 is 322 s, plus 20 s is 342 s, rounded up to 345 s.
float CareerData::LevelTimeFor(float routeLength, int stops) {
  float driving = routeLength / kCarefulSpeed + kSecondsPerStop * static_cast<float>(stops);
  float seconds = kOpeningSeconds + driving * kMargin;
  return std::ceil(seconds / 5.0f) * 5.0f;
}

// Searches by number because missions stay in file order, so an index is not a level number. The
// pointer leads into the vector and lasts only while that is unchanged.
const MissionRecord* CareerData::Find(int levelNo) const {
  for (const auto& m : missions) {
    if (m.levelNo == levelNo) return &m;
  }
  return nullptr;
}

CareerData CareerData::FromJson(const json& data, const std::string& fileName,
                                const CityLayout& city) {
  CareerData career;
  if (!data.is_object() || !data.contains("missions") || !data["missions"].is_array()) {
    BrokenData(fileName, "missions", "a list of missions is required");
  }
  std::set<int> seen;
  for (std::size_t i = 0; i < data["missions"].size(); ++i) {
    MissionRecord mission = ReadMission(data["missions"][i], i, fileName, city);
    if (!seen.insert(mission.levelNo).second) {
      BrokenData(
          fileName,
          "missions[" + std::to_string(i) + "] (levelNo " + std::to_string(mission.levelNo) + ")",
          "levelNo is used twice");
    }
    career.missions.push_back(std::move(mission));
  }
  // ReadMission has bounded the numbers and repeats are refused above, so passing this loop means
  // exactly one mission for each level from 0 to 9.
  for (int level = 0; level < kLevels; ++level) {
    if (!seen.count(level)) {
      BrokenData(fileName, "missions", "levelNo " + std::to_string(level) + " has no mission");
    }
  }
  // The messages are optional: without the key the list stays empty.
  if (data.contains("loadingMessages")) {
    if (!data["loadingMessages"].is_array()) {
      BrokenData(fileName, "loadingMessages", "must be a list of texts");
    }
    for (const json& line : data["loadingMessages"]) {
      if (!line.is_string()) BrokenData(fileName, "loadingMessages", "must be a list of texts");
      career.loadingMessages.push_back(line.get<std::string>());
    }
  }
  return career;
}

const CareerData& CareerData::Default() {
  // Loaded once, on the first call. If loading throws, the static stays unset and the next call
  // tries again.
  static const CareerData career =
      FromJson(LoadDataFile("career.json"), "career.json", CityLayout::Default());
  return career;
}

}  // namespace game::scenes
