#pragma once
// The open world's missions and start points, read from data/openworld.json. A place
// is written against the open world's junctions (scenes/open_world_layout.h):
// {"road": ["C01", "RingW"], "at": METRES, "lateral": METRES?} is the right-hand lane
// from the first junction towards the second, METRES from the first.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "modes/open_world_controller.h"
#include "scenes/open_world_layout.h"

namespace game::scenes {

/// One mission of data/openworld.json, its places resolved to poses.
struct OpenWorldMissionRecord {
  int id = 0;
  std::string title;
  /// The text offered on the mission panel: where to drive, as a player reads it.
  std::string description;
  Pose offer;
  Pose finish;
  /// Driven through in order before the finish; may be empty.
  std::vector<Pose> checkpoints;
  /// Where the mission ends in a parking bay (the finish is then the bay).
  std::optional<Pose> parking;
  bool missionBus = false;
  std::optional<Pose> busSpawn;
  MissionData::Weather weather = MissionData::Weather::Unchanged;
};

struct OpenWorldData {
  static constexpr int kMinMissions = 10;
  static constexpr int kMaxCheckpoints = 8;
  /// Metres along its road the finish (or bay) stands at least, past the junction.
  static constexpr double kMinEndAt = 30.0;

  std::vector<OpenWorldMissionRecord> missions;
  /// Where the player's vehicle may start.
  std::vector<Pose> spawns;
  std::vector<std::string> loadingMessages;

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static OpenWorldData FromJson(const nlohmann::json& data, const std::string& fileName,
                                const OpenWorldLayout& world);
  /// data/openworld.json against the default open world.
  static const OpenWorldData& Default();
};

}  // namespace game::scenes
