#pragma once
// The ten career missions as numbers, read from data/career.json: which stops
// each level serves and in what order, where the bus starts, how many
// passengers ride, the instruction, and the level time a careful driver can
// meet, worked out from the length of the route on the city's roads.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/city_layout.h"

namespace game::scenes {

/// One career mission, with its stops resolved against the city.
struct MissionRecord {
  int levelNo = 0;
  std::string instruction;
  /// The caption of the level's opening cut-scene; a level without one opens on its instruction.
  std::string openingScene;
  bool dropAtMultipleStops = false;
  /// Where the bus is spawned, facing the way it drives.
  Pose busPose;
  /// The stops in the order they are served, by the city's stop names.
  std::vector<std::string> picks;
  std::vector<std::string> drops;
  int castSize = 3;
  /// Metres of road from the bus's start through every stop in order.
  float routeLength = 0.0f;
  /// Seconds on the level clock.
  float levelTime = 0.0f;

  /// The stops in serving order: pickups first on pick-first levels, drop-offs first otherwise.
  std::vector<std::string> StopsInOrder() const;
};

/// The career's data: the missions and the loading-screen lines.
struct CareerData {
  static constexpr int kLevels = 10;
  static constexpr int kMinCast = 3;
  static constexpr int kMaxCast = 6;
  /// A careful driver in town: 20 km/h, in metres a second.
  static constexpr float kCarefulSpeed = 20.0f / 3.6f;
  /// Stopping, boarding or leaving, and moving off again at one stop.
  static constexpr float kSecondsPerStop = 25.0f;
  /// The loading messages and the instruction run on the level clock too.
  static constexpr float kOpeningSeconds = 20.0f;
  /// An opening cut-scene plays on the level clock as well, unless it is skipped.
  static constexpr float kOpeningSceneSeconds = 8.0f;
  static constexpr float kMargin = 1.4f;

  std::vector<MissionRecord> missions;
  /// The lines of the career scene's static loading panel, 0.5 s each.
  std::vector<std::string> loadingMessages;

  /// The mission of `levelNo`, or null.
  const MissionRecord* Find(int levelNo) const;

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static CareerData FromJson(const nlohmann::json& data, const std::string& fileName,
                             const CityLayout& city);
  /// data/career.json against the default city.
  static const CareerData& Default();
  /// The level time for a route: careful speed, a fixed time per stop, a margin,
  /// the opening on top, rounded up to whole 5 s.
  static float LevelTimeFor(float routeLength, int stops);
};

/// Metres of road the autopilot's planner takes from `from` to `to` through the city's lanes.
float RoadDistance(const CityLayout& city, const Pose& from, const Pose& to);

}  // namespace game::scenes
