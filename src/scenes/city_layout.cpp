/*
 * Turns the JSON description of a grid city into a complete CityLayout: junction nodes, streets,
 * lanes, bus stops, buildings, trees and walker routes. FromJson does the work in a fixed order,
 * since streets need the nodes, stops need the grid, and trees and walkers need the stops. The
 * sizes read first, such as road, lane and pavement width, are shared by the later steps, so road,
 * stops and trees line up. Buildings and tree heights come from a seeded generator, so the same
 * data gives the same city. Bad input is reported through BrokenData, and the code after each
 * check relies on that call not returning.
 */
#include "scenes/city_layout.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "scenes/data_files.h"

namespace game::scenes {
using platform::Vec3;

namespace {

/// Metres between two stops on one side of a street: a bus and its shelter each.
constexpr float kStopGap = 30.0f;
// Far past the largest grid (12 by 12), so a cell clamped to this fails the bounds check in
// MakeStop.
constexpr std::int64_t kAnyCell = 1000000;

// The layout has its own little generator so the city never moves when the
// game's random draws change.
class LayoutRandom {
 public:
  // A zero state would stay zero through every shift and xor, so seed 0 becomes 1 and both give
  // the same sequence.
  explicit LayoutRandom(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // Steps the state by xorshift and returns 0 to 0.99999 in steps of 0.00001; 1 is not reached.
  float Unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ % 100000u) / 100000.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // Gives 0 to count - 1, so count must be above zero.
  int Index(int count) { return static_cast<int>(Unit() * static_cast<float>(count)) % count; }

 private:
  std::uint32_t state_;
};

float Number(const nlohmann::json& data, const char* key, const std::string& file, float lo,
             float hi) {
  if (!data.contains(key) || !data[key].is_number()) BrokenData(file, key, "a number is required");
  const std::string entry = key;
  return static_cast<float>(CheckedNumber(data[key], "", lo, hi, {file, entry}));
}

int Whole(const nlohmann::json& data, const char* key, const std::string& file, int lo, int hi) {
  if (!data.contains(key) || !data[key].is_number()) BrokenData(file, key, "a number is required");
  const std::string entry = key;
  return static_cast<int>(CheckedWhole(data[key], "", lo, hi, {file, entry}));
}

// Links each node only to the next column and the next row, so a street is added once; NodeAt
// returns -1 past the edge. A grid of 3 columns and 2 rows gives 7 streets and 14 lanes.
void AddStreets(CityLayout& city) {
  for (int r = 0; r < city.rows; ++r) {
    for (int c = 0; c < city.columns; ++c) {
      int here = city.NodeAt(c, r);
      for (int other : {city.NodeAt(c + 1, r), city.NodeAt(c, r + 1)}) {
        if (other < 0) continue;
        Vec3 a = city.nodes[static_cast<std::size_t>(here)].position;
        Vec3 b = city.nodes[static_cast<std::size_t>(other)].position;
        city.streets.push_back({here, other, (a + b) * 0.5f, glm::length(b - a),
                                std::abs(b.x - a.x) > std::abs(b.z - a.z)});
        for (auto [from, to] : {std::pair{here, other}, std::pair{other, here}}) {
          Vec3 p = city.nodes[static_cast<std::size_t>(from)].position;
          Vec3 q = city.nodes[static_cast<std::size_t>(to)].position;
          // Each direction is shifted to its own right, which puts the two lanes on opposite sides
          // of the middle line. With laneWidth 3, the lane towards +X lies at z -1.5 and the one
          // back at z +1.5.
          Vec3 offset = RightOf(glm::normalize(q - p)) * (city.laneWidth * 0.5f);
          city.lanes.push_back({from, to, p + offset, q + offset});
        }
      }
    }
  }
}

// Builds one stop and its poses from its entry. The order of from and to sets the driving
// direction and so the side of the street: swapping them moves the stop across the road.
CityLayout::Stop MakeStop(const CityLayout& city, const nlohmann::json& entry, std::size_t index,
                          const std::string& file) {
  std::string label = "stops[" + std::to_string(index) + "]";
  if (!entry.contains("name") || !entry["name"].is_string())
    BrokenData(file, label, "needs a name");
  CityLayout::Stop stop;
  stop.name = entry["name"].get<std::string>();
  label += " \"" + stop.name + "\"";
  auto cell = [&](const char* key) {
    if (!entry.contains(key) || !entry[key].is_array() || entry[key].size() != 2) {
      BrokenData(file, label, std::string(key) + " must be [column, row]");
    }
    std::int64_t at[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const nlohmann::json& v = entry[key][static_cast<std::size_t>(k)];
      if (!v.is_number_integer()) {
        BrokenData(file, label, std::string(key) + " must be [column, row], two whole numbers");
      }
      // Held wide, so a huge number is off the grid instead of wrapping onto it.
      at[k] = v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{kAnyCell}
                  ? kAnyCell
                  : v.get<std::int64_t>();
    }
    int node = -1;
    // Tested while still 64 bits wide; only then is the narrowing to int harmless.
    if (at[0] >= 0 && at[0] < city.columns && at[1] >= 0 && at[1] < city.rows) {
      node = city.NodeAt(static_cast<int>(at[0]), static_cast<int>(at[1]));
    }
    if (node < 0) BrokenData(file, label, std::string(key) + " is outside the grid");
    return node;
  };
  stop.from = cell("from");
  stop.to = cell("to");
  Vec3 a = city.nodes[static_cast<std::size_t>(stop.from)].position;
  Vec3 b = city.nodes[static_cast<std::size_t>(stop.to)].position;
  // Neighbours are exactly one spacing apart, so this rejects the same node twice (0) and
  // diagonals (about 1.41 spacings). The 0.01 allows for float rounding.
  if (std::abs(glm::length(b - a) - city.spacing) > 0.01f) {
    BrokenData(file, label, "from and to must be neighbouring intersections");
  }
  // Clear of the junctions at either end.
  float at = 0.5f;
  if (entry.contains("at")) {
    at = static_cast<float>(CheckedNumber(entry["at"], "at", 0.25, 0.75, {file, label}));
  }
  stop.at = at;
  Vec3 dir = glm::normalize(b - a);
  Vec3 right = RightOf(dir);
  Vec3 along = a + (b - a) * at;
  platform::Quat facing = platform::LookRotation(dir);
  // The same half-lane shift as in AddStreets, so the bus pose lies on the centre line of the lane
  // from from to to.
  stop.pose = {along + right * (city.laneWidth * 0.5f), facing};
  float kerb = city.roadWidth * 0.5f + city.pavementWidth * 0.45f;
  platform::Quat faceRoad = platform::LookRotation(-right);
  Vec3 onPavement{0.0f, city.kerbHeight, 0.0f};
  for (int i = 0; i < 6; ++i) {
    // Two staggered rows of three: points 0 to 2 stand at -3, -1 and 1 m along the street, points
    // 3 to 5 at -2, 0 and 2 m and 1.1 m further from the road.
    float offset = -3.0f + static_cast<float>(i % 3) * 2.0f + (i >= 3 ? 1.0f : 0.0f);
    float depth = i >= 3 ? 1.1f : 0.0f;
    stop.standingPoints.push_back(
        {along + right * (kerb + depth) + dir * offset + onPavement, faceRoad});
  }
  stop.shelter = {
      along + right * (city.roadWidth * 0.5f + city.pavementWidth - 0.6f) + dir * 6.5f + onPavement,
      faceRoad};
  return stop;
}

// Puts four buildings, two by two, in each block between four junctions. The order of the random
// draws is part of the result: adding, removing or moving one changes the buildings that follow.
void AddBuildings(CityLayout& city, std::uint32_t seed) {
  LayoutRandom random(seed);
  float inset = city.roadWidth * 0.5f + city.pavementWidth + 1.0f;
  for (int r = 0; r + 1 < city.rows; ++r) {
    for (int c = 0; c + 1 < city.columns; ++c) {
      Vec3 lo =
          city.nodes[static_cast<std::size_t>(city.NodeAt(c, r))].position + Vec3(inset, 0, inset);
      Vec3 hi = city.nodes[static_cast<std::size_t>(city.NodeAt(c + 1, r + 1))].position -
                Vec3(inset, 0, inset);
      float cellX = (hi.x - lo.x) / 2.0f;
      float cellZ = (hi.z - lo.z) / 2.0f;
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
          // The building is centred in its cell, so neighbours in a block stay at least 3 m apart.
          // With spacing 100, road 10 and pavement 3, the inset is 9, a cell is 41 m and w falls
          // between 33 and 38.
          float w = cellX - random.Range(3.0f, 8.0f);
          float d = cellZ - random.Range(3.0f, 8.0f);
          float h = random.Range(9.0f, 38.0f);
          Vec3 centre{lo.x + cellX * (static_cast<float>(i) + 0.5f), h * 0.5f,
                      lo.z + cellZ * (static_cast<float>(j) + 0.5f)};
          city.buildings.push_back({centre, Vec3{w, h, d}, random.Index(6)});
        }
      }
    }
  }
}

bool NearAStop(const CityLayout& city, const Vec3& p, float radius) {
  for (const auto& stop : city.stops) {
    if (glm::length(stop.pose.position - p) < radius) return true;
  }
  return false;
}

// Needs city.stops filled in. On a 100 m street the trees stand at 18, 34, 50, 66 and 82 m on both
// sides.
void AddTrees(CityLayout& city, std::uint32_t seed) {
  LayoutRandom random(seed * 7u + 3u);
  for (const auto& street : city.streets) {
    Vec3 a = city.nodes[static_cast<std::size_t>(street.a)].position;
    Vec3 b = city.nodes[static_cast<std::size_t>(street.b)].position;
    Vec3 dir = glm::normalize(b - a);
    Vec3 right = RightOf(dir);
    float side = city.roadWidth * 0.5f + city.pavementWidth * 0.8f;
    for (float t = 18.0f; t < street.length - 17.0f; t += 16.0f) {
      for (float s : {1.0f, -1.0f}) {
        Vec3 p = a + dir * t + right * (side * s);
        // The distance is measured from the bus pose in the lane, so trees across the road can be
        // dropped too. A skipped tree draws no number, so moving a stop can change the heights of
        // later trees.
        if (NearAStop(city, p, 14.0f)) continue;
        city.trees.push_back({p, random.Range(4.5f, 7.0f)});
      }
    }
  }
}

// Gives each stop one walker with a 28 m route centred on the bus pose. That is shorter than
// kStopGap, so routes on the same side of a street don't overlap.
void AddWalkers(CityLayout& city) {
  for (std::size_t i = 0; i < city.stops.size(); ++i) {
    const auto& stop = city.stops[i];
    Vec3 dir = stop.pose.rotation * platform::kForward;
    Vec3 right = RightOf(dir);
    // A quarter of the pavement in from the kerb: the waiting passengers stand
    // behind this line and the shelter and trees further back still.
    Vec3 base = stop.pose.position - right * (city.laneWidth * 0.5f) +
                right * (city.roadWidth * 0.5f + city.pavementWidth * 0.25f) +
                Vec3{0.0f, city.kerbHeight, 0.0f};
    city.walkers.push_back({static_cast<int>(i), {base - dir * 14.0f, base + dir * 14.0f}});
  }
}

}  // namespace

// Right in the ground plane: +Z gives +X, and +X gives -Z. Any height in the direction is dropped.
Vec3 RightOf(const Vec3& direction) { return Vec3{direction.z, 0.0f, -direction.x}; }

// Row by row: with 4 columns, column 2 of row 1 is node 6. FromJson adds nodes in this order, so
// an id is also the index into nodes.
int CityLayout::NodeAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return -1;
  return row * columns + column;
}

// Returns a pointer into stops, valid only while that vector is unchanged, or nullptr if no name
// matches exactly.
const CityLayout::Stop* CityLayout::FindStop(const std::string& name) const {
  for (const auto& stop : stops) {
    if (stop.name == name) return &stop;
  }
  return nullptr;
}

// Half the longer side of the grid plus 0.6 of a spacing as margin: 5 by 4 nodes at spacing 100
// give 200 + 60 = 260.
float CityLayout::halfExtent() const {
  return spacing * static_cast<float>(std::max(columns, rows) - 1) * 0.5f + spacing * 0.6f;
}

// Lanes are written as node ids plus an offset of half a lane, not as their shifted end points.
nlohmann::json CityLayout::RoadGraphJson() const {
  nlohmann::json graph;
  graph["nodes"] = nlohmann::json::array();
  for (const auto& n : nodes) {
    graph["nodes"].push_back({{"id", n.id}, {"x", n.position.x}, {"z", n.position.z}});
  }
  graph["lanes"] = nlohmann::json::array();
  for (const auto& l : lanes) {
    graph["lanes"].push_back({{"from", l.from},
                              {"to", l.to},
                              {"width", laneWidth},
                              {"speedLimit", speedLimit},
                              {"offset", laneWidth * 0.5f}});
  }
  return graph;
}

CityLayout CityLayout::FromJson(const nlohmann::json& data, const std::string& fileName) {
  CityLayout city;
  if (!data.is_object()) BrokenData(fileName, "city", "must be an object");
  city.columns = Whole(data, "columns", fileName, 2, 12);
  city.rows = Whole(data, "rows", fileName, 2, 12);
  city.spacing = Number(data, "spacing", fileName, 40, 400);
  city.roadWidth = Number(data, "roadWidth", fileName, 6, 20);
  // Must follow roadWidth, whose half is the upper limit here, so that both lanes fit on the road.
  city.laneWidth = Number(data, "laneWidth", fileName, 2.5f, city.roadWidth / 2.0f);
  city.pavementWidth = Number(data, "pavementWidth", fileName, 1, 8);
  if (data.contains("kerbHeight")) city.kerbHeight = Number(data, "kerbHeight", fileName, 0, 0.4f);
  city.speedLimit = Number(data, "speedLimit", fileName, 10, 120);
  // Centres the grid on the world origin: 4 columns at spacing 100 stand at x -150, -50, 50 and
  // 150.
  float origin = -city.spacing * static_cast<float>(city.columns - 1) * 0.5f;
  float originZ = -city.spacing * static_cast<float>(city.rows - 1) * 0.5f;
  for (int r = 0; r < city.rows; ++r) {
    for (int c = 0; c < city.columns; ++c) {
      city.nodes.push_back(
          {city.NodeAt(c, r), Vec3{origin + city.spacing * static_cast<float>(c), 0.0f,
                                   originZ + city.spacing * static_cast<float>(r)}});
    }
  }
  AddStreets(city);
  if (!data.contains("stops") || !data["stops"].is_array() || data["stops"].empty()) {
    BrokenData(fileName, "stops", "at least one bus stop is required");
  }
  std::set<std::string> names;
  // Stops of one side of one street by where along it they stand: stops on top of
  // each other would build shelters, standing points and walkers into each other.
  std::map<std::pair<int, int>, std::vector<float>> alongStreet;
  for (std::size_t i = 0; i < data["stops"].size(); ++i) {
    CityLayout::Stop stop = MakeStop(city, data["stops"][i], i, fileName);
    const std::string label = "stops \"" + stop.name + "\"";
    if (!names.insert(stop.name).second) BrokenData(fileName, label, "names must be unique");
    // The key keeps the direction, so stops facing each other across a street are not compared. At
    // spacing 100, stops at 0.3 and 0.5 are 20 m apart and are refused, while 0.3 and 0.7 pass.
    for (float other : alongStreet[{stop.from, stop.to}]) {
      if (std::abs(other - stop.at) * city.spacing < kStopGap) {
        BrokenData(fileName, label,
                   "stands less than " + std::to_string(static_cast<int>(kStopGap)) +
                       " m from another stop on the same side of its street");
      }
    }
    alongStreet[{stop.from, stop.to}].push_back(stop.at);
    city.stops.push_back(std::move(stop));
  }
  std::uint32_t seed = 1;
  if (data.contains("buildingSeed")) {
    const std::string entry = "buildingSeed";
    seed = static_cast<std::uint32_t>(
        CheckedWhole(data["buildingSeed"], "", 0, 0xFFFFFFFFll, {fileName, entry}));
  }
  AddBuildings(city, seed);
  AddTrees(city, seed);
  AddWalkers(city);
  return city;
}

const CityLayout& CityLayout::Default() {
  // Loaded and built once, on the first call; later calls return the same object, so changes to
  // the data file don't show until the next run.
  static const CityLayout city = FromJson(LoadDataFile("city.json"), "city.json");
  return city;
}

}  // namespace game::scenes
