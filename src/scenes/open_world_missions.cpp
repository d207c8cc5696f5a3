/*
 * Turns the open world's parsed JSON into mission records, start poses and loading texts, and
 * refuses the data at the first broken rule. FromJson binds a Reader to the file name and the
 * layout, then reads missions, spawns and messages in that order. Each written place goes through
 * Place, which resolves both junction names, checks that a road joins them and asks the layout for
 * the lane pose. Errors leave through BrokenData, and the code after each check relies on that
 * call not returning.
 */
#include "scenes/open_world_missions.h"

#include "scenes/data_files.h"

namespace game::scenes {

using nlohmann::json;
using Weather = MissionData::Weather;

namespace {

// Holds references to FromJson's arguments, so a Reader must not outlive that call. The label
// passed along names the entry in error messages.
struct Reader {
  const std::string& file;
  const OpenWorldLayout& world;

  // The contains test has to come first: operator[] on a const json must not be asked for a
  // missing key.
  std::string Text(const json& entry, const char* key, const std::string& label) const {
    if (!entry.contains(key) || !entry[key].is_string() || entry[key].get<std::string>().empty()) {
      BrokenData(file, label, std::string(key) + " must be a non-empty text");
    }
    return entry[key].get<std::string>();
  }

  // The dereference at the end depends on BrokenData throwing when the name is unknown.
  const OpenWorldLayout::Node& Junction(const json& name, const std::string& label,
                                        const std::string& what) const {
    if (!name.is_string()) BrokenData(file, label, what + " must name a junction");
    const OpenWorldLayout::Node* node = world.Find(name.get<std::string>());
    if (!node) {
      BrokenData(file, label, what + " \"" + name.get<std::string>() + "\" is not a junction");
    }
    return *node;
  }

  // The order of the two junctions matters: swapping them gives the lane in the other direction,
  // with the metres counted from the other end.
  Pose Place(const json& place, const std::string& label, const std::string& what) const {
    if (!place.is_object() || !place.contains("road") || !place["road"].is_array() ||
        place["road"].size() != 2) {
      BrokenData(file, label, what + " must be {\"road\": [FROM, TO], \"at\": METRES}");
    }
    const auto& from = Junction(place["road"][0], label, what + "'s road");
    const auto& to = Junction(place["road"][1], label, what + "'s road");
    if (!world.Joined(from.id, to.id)) {
      BrokenData(file, label, what + ": no road joins " + from.name + " and " + to.name);
    }
    if (!place.contains("at")) BrokenData(file, label, what + " needs \"at\"");
    const DataEntry at{file, label};
    // The road's own length is the upper limit for "at": on a 120 m road 120 is within the limits
    // and 130 is not.
    const double length = world.Distance(from.id, to.id);
    const float along =
        static_cast<float>(CheckedNumber(place["at"], what + "'s at", 0.0, length, at));
    float lateral = 0.0f;
    // Without "lateral" the pose stays on the lane's centre. A positive value moves it right, a
    // negative one left, by 6 m at most.
    if (place.contains("lateral")) {
      lateral =
          static_cast<float>(CheckedNumber(place["lateral"], what + "'s lateral", -6.0, 6.0, at));
    }
    return world.LanePose(from.id, to.id, along, lateral);
  }

  // A missing key means unchanged weather, while a name outside the four is an error. The
  // comparison is exact, so "Night" is refused.
  Weather WeatherOf(const json& entry, const std::string& label) const {
    if (!entry.contains("weather")) return Weather::Unchanged;
    const std::string name =
        entry["weather"].is_string() ? entry["weather"].get<std::string>() : "";
    if (name == "unchanged") return Weather::Unchanged;
    if (name == "night") return Weather::Night;
    if (name == "rain") return Weather::Rain;
    if (name == "nightRain") return Weather::NightRain;
    BrokenData(file, label, "weather must be \"unchanged\", \"night\", \"rain\" or \"nightRain\"");
  }

  // Checks run in the order the fields are read, so a mission with several mistakes reports the
  // first. The label starts as "missions[2]" and becomes "missions[2] (id 3)" once the id is
  // known.
  OpenWorldMissionRecord Mission(const json& entry, std::size_t index) const {
    std::string label = "missions[" + std::to_string(index) + "]";
    if (!entry.is_object()) BrokenData(file, label, "must be an object");
    OpenWorldMissionRecord mission;
    if (!entry.contains("id")) BrokenData(file, label, "needs an id");
    // Together with the order check below, the limit of 99 also caps the list: the entry at index
    // 99 would need id 100.
    mission.id = static_cast<int>(CheckedWhole(entry["id"], "id", 1, 99, {file, label}));
    label += " (id " + std::to_string(mission.id) + ")";
    // Mission point k and guide k belong to mission k + 1.
    if (mission.id != static_cast<int>(index) + 1) {
      BrokenData(file, label, "ids must run 1, 2, 3... in order");
    }
    mission.title = Text(entry, "title", label);
    mission.description = Text(entry, "description", label);
    if (!entry.contains("offer")) BrokenData(file, label, "needs an offer place");
    mission.offer = Place(entry["offer"], label, "offer");
    if (!entry.contains("finish")) BrokenData(file, label, "needs a finish place");
    mission.finish = Place(entry["finish"], label, "finish");
    if (entry.contains("checkpoints")) {
      const json& chain = entry["checkpoints"];
      // An empty list is refused; a mission without checkpoints leaves the key out.
      if (!chain.is_array() || chain.empty() || chain.size() > OpenWorldData::kMaxCheckpoints) {
        BrokenData(file, label,
                   "checkpoints must be a list of 1 to " +
                       std::to_string(OpenWorldData::kMaxCheckpoints) + " places");
      }
      for (std::size_t k = 0; k < chain.size(); ++k) {
        mission.checkpoints.push_back(
            Place(chain[k], label, "checkpoints[" + std::to_string(k) + "]"));
      }
    }
    if (entry.contains("parking")) mission.parking = Place(entry["parking"], label, "parking");
    // The last stretch before the end runs on the end's own lane.
    const json& end = entry.contains("parking") ? entry["parking"] : entry["finish"];
    // Place has already checked this entry, so "at" is there and is a number. With a bay, the bay
    // is measured and not the finish. The scene puts its approach point 25 m before the end, so
    // the 30 m minimum leaves that point at least 5 m past the junction.
    if (end["at"].get<double>() < OpenWorldData::kMinEndAt) {
      BrokenData(
          file, label,
          std::string(entry.contains("parking") ? "parking" : "finish") + " must be at least " +
              std::to_string(static_cast<int>(OpenWorldData::kMinEndAt)) + " m along its road");
    }
    // Without the key a mission is driven in the player's own bus.
    const std::string bus =
        entry.contains("bus") && entry["bus"].is_string() ? entry["bus"].get<std::string>() : "own";
    if (bus != "own" && bus != "mission")
      BrokenData(file, label, "bus must be \"own\" or \"mission\"");
    mission.missionBus = bus == "mission";
    // The finish puts the mission bus away only after missions 1, 5 and 8.
    const bool busFinish = mission.id == 1 || mission.id == 5 || mission.id == 8;
    // This check and the next leave three cases: mission 1 must use the mission bus, 5 and 8 may,
    // and the others must not.
    if (mission.id == 1 && !mission.missionBus) {
      BrokenData(file, label, "mission 1 is driven in the mission bus: bus must be \"mission\"");
    }
    if (mission.missionBus && !busFinish) {
      BrokenData(file, label, "only missions 1, 5 and 8 can be driven in the mission bus");
    }
    // Keeps busSpawn filled exactly when missionBus is true, so a spawn place without a mission
    // bus is an error too.
    if (mission.missionBus) {
      if (!entry.contains("busSpawn")) BrokenData(file, label, "a mission bus needs busSpawn");
      mission.busSpawn = Place(entry["busSpawn"], label, "busSpawn");
    } else if (entry.contains("busSpawn")) {
      BrokenData(file, label, "busSpawn is only for a mission driven in the mission bus");
    }
    mission.weather = WeatherOf(entry, label);
    // The finish of missions 5, 6 and 9 brings back the day and the dry weather.
    const bool weatherFinish = mission.id == 5 || mission.id == 6 || mission.id == 9;
    // Stricter than the rule below, so it stands first: "rain" would pass there for mission 5 but
    // is refused here.
    if (mission.id == 5 && mission.weather != Weather::NightRain) {
      BrokenData(file, label,
                 "mission 5 is driven at night in the rain: weather must be \"nightRain\"");
    }
    // With the next check this ties weather to the finish: missions 6 and 9 may choose night, rain
    // or both, and a mission whose finish does not restore the weather must leave it unchanged.
    if (weatherFinish && mission.weather == Weather::Unchanged) {
      BrokenData(
          file, label,
          "missions 5, 6 and 9 end in day and dry weather, so they start at night or in the rain");
    }
    if (!weatherFinish && mission.weather != Weather::Unchanged) {
      BrokenData(file, label,
                 "only missions 5, 6 and 9 change the weather (their finish changes it back)");
    }
    return mission;
  }
};

}  // namespace

// Returns a complete result or throws, so a caller never sees half-read data. The minimum of ten
// missions, with ids in order, guarantees that the missions with special rules (1, 5, 6, 8 and 9)
// exist.
OpenWorldData OpenWorldData::FromJson(const json& data, const std::string& fileName,
                                      const OpenWorldLayout& world) {
  const Reader read{fileName, world};
  OpenWorldData result;
  if (!data.is_object()) BrokenData(fileName, "openworld", "must be an object");
  if (!data.contains("missions") || !data["missions"].is_array() ||
      data["missions"].size() < static_cast<std::size_t>(kMinMissions)) {
    BrokenData(fileName, "missions",
               "at least " + std::to_string(kMinMissions) + " missions are required");
  }
  // The index is passed on because the mission's id must equal it plus one.
  for (std::size_t i = 0; i < data["missions"].size(); ++i) {
    result.missions.push_back(read.Mission(data["missions"][i], i));
  }
  if (!data.contains("spawns") || !data["spawns"].is_array() || data["spawns"].empty()) {
    BrokenData(fileName, "spawns", "at least one start place is required");
  }
  for (std::size_t i = 0; i < data["spawns"].size(); ++i) {
    result.spawns.push_back(
        read.Place(data["spawns"][i], "spawns[" + std::to_string(i) + "]", "spawn"));
  }
  // Optional: without the key the list stays empty, but a value that is present must be a list
  // holding texts and nothing else.
  if (data.contains("loadingMessages")) {
    if (!data["loadingMessages"].is_array()) {
      BrokenData(fileName, "loadingMessages", "must be a list of texts");
    }
    for (const json& line : data["loadingMessages"]) {
      if (!line.is_string()) BrokenData(fileName, "loadingMessages", "must be a list of texts");
      result.loadingMessages.push_back(line.get<std::string>());
    }
  }
  return result;
}

// Reads the file on the first call and hands out the same object afterwards. If loading throws,
// the static stays unset and the next call tries again. RegisterOpenWorldScene calls this early,
// so bad data shows at start-up and not when the scene opens.
const OpenWorldData& OpenWorldData::Default() {
  static const OpenWorldData data =
      FromJson(LoadDataFile("openworld.json"), "openworld.json", OpenWorldLayout::Default());
  return data;
}

}  // namespace game::scenes
