/*
 * Puts up what one driving-school level adds to the city: signals, signs, road paint, obstacles
 * and people crossing. BuildDrivingSchoolWorld walks the level's rule volumes; FrameOf turns a
 * volume into a flat frame on the road, and the builders place their objects from it. The same
 * volumes become rules on RoadGraph::current, so what is seen and what the graph holds come from
 * one source. Signals are gathered while the lights are built, then handed to the traffic system
 * as a junction check. The bus's autopilot is set up last, once the rules and the people are in
 * place.
 */
#include "scenes/driving_school_world.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "career/passengers.h"
#include "drivingschool/ds_game_controller.h"
#include "drivingschool/ds_light_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/present/renderer.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "scenes/figures.h"
#include "scenes/scene_kit.h"
#include "world/traffic_light.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::RoadRule;
using platform::Transform;
using platform::Vec3;

namespace {

// Height of road paint above the ground. Paint lying exactly at road height would share its depth
// with the road and flicker.
constexpr float kLineLift = 0.012f;

// The materials shared by the builders below. The three lamp materials glow, while darkLamp is the
// unlit lens that stays visible behind them.
struct Palette {
  platform::MaterialPtr metal = CachedMaterial(Hex(0x6d737b));
  platform::MaterialPtr white = CachedMaterial(Hex(0xf5f5f2));
  platform::MaterialPtr red = CachedMaterial(Hex(0xc62828));
  platform::MaterialPtr yellow = CachedMaterial(Hex(0xf2c230));
  platform::MaterialPtr blue = CachedMaterial(Hex(0x1f5fae));
  platform::MaterialPtr green = CachedMaterial(Hex(0x1e7a46));
  platform::MaterialPtr orange = CachedMaterial(Hex(0xf07c1b));
  platform::MaterialPtr housing = CachedMaterial(Hex(0x23262b));
  platform::MaterialPtr darkLamp = CachedMaterial(Hex(0x3a3d42));
  platform::MaterialPtr van = CachedMaterial(Hex(0xd9dde2));
  platform::MaterialPtr redLamp = GlowMaterial("Signal Red", Hex(0xff3b30), 2.0f);
  platform::MaterialPtr yellowLamp = GlowMaterial("Signal Yellow", Hex(0xffc21a), 2.0f);
  platform::MaterialPtr greenLamp = GlowMaterial("Signal Green", Hex(0x2fe06a), 2.0f);
};

// The palette is made on the first call, not at program start, and the same materials are then
// reused for every level built afterwards.
const Palette& Colours() {
  static const Palette palette;
  return palette;
}

Vec3 Up(float y) { return Vec3{0.0f, y, 0.0f}; }

// The node number is used directly as an index and is not checked, so callers must rule out
// negative numbers first. JunctionAhead returns a node's id, which therefore has to equal its
// place in city.nodes.
const Vec3& NodeAt(const CityLayout& city, int node) {
  return city.nodes[static_cast<std::size_t>(node)].position;
}

/// A volume seen from the road: where it stands, which way the bus drives
/// through it, and how far right of its lane's centre line it was put.
struct Frame {
  // The volume's centre dropped to height 0; kerb height and paint lift are added by whoever
  // places something.
  Vec3 ground{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Positive to the right. It stays 0 when the volume names no starting node, which treats it as
  // standing on the lane's centre line.
  float lateral = 0.0f;
  float halfLength = 0.0f;
};

// Flattens a volume's pose to the road plane and measures its offset from the lane. The builders
// rely on forward and right being level unit vectors, since they multiply them by metres.
Frame FrameOf(const LevelVolume& v, const CityLayout& city) {
  Frame f;
  f.ground = Vec3{v.pose.position.x, 0.0f, v.pose.position.z};
  Vec3 fwd = v.pose.rotation * platform::kForward;
  fwd.y = 0.0f;
  // A volume pointing straight up or down has no level direction left, and normalising a zero
  // vector would give NaN, so it falls back to the default forward.
  f.forward = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : platform::kForward;
  f.right = RightOf(f.forward);
  f.rotation = platform::LookRotation(f.forward);
  f.halfLength = v.size.z * 0.5f;
  if (v.fromNode >= 0) {
    // The lane's centre runs half a lane right of the line through the node. With lanes 4 wide, a
    // node at x = 0 and right along +x, the lane is at x = 2, and a volume at x = 2.5 gets a
    // lateral of 0.5.
    Vec3 laneStart = NodeAt(city, v.fromNode) + f.right * (city.laneWidth * 0.5f);
    f.lateral = glm::dot(f.ground - laneStart, f.right);
  }
  return f;
}

/// A point on the pavement on the right (or, with `side` -1, the left) of the
/// volume's road, `along` metres on from its centre.
Vec3 Pavement(const Frame& f, const CityLayout& city, float along, float side = 1.0f) {
  // The lane's centre line is half a lane right of the road's middle.
  float toMiddle = city.laneWidth * 0.5f + f.lateral;
  // Measured from the volume, not from the road's middle, hence the subtraction. With a road 8
  // wide, lanes of 4 and no lateral offset, toMiddle is 2: the right pavement is 4.6 - 2 = 2.6 to
  // the right and the left one -4.6 - 2 = -6.6, each 0.6 beyond the road's edge.
  float across = side * (city.roadWidth * 0.5f + 0.6f) - toMiddle;
  return f.ground + f.forward * along + f.right * across + Up(city.kerbHeight);
}

// ---------------------------------------------------------------- signs

struct SignLook {
  // True for a round plate, false for a rectangular board.
  bool disc = true;
  platform::MaterialPtr face;
  std::string text;
  Color ink;
};

// Gives the first part of a sign's object name; BuildSignFor appends the rule's index.
// TrafficLight and None give an empty name, and BuildSignFor skips both before asking.
const char* SignName(RoadSign sign) {
  switch (sign) {
    case RoadSign::Stop:
      return "Stop";
    case RoadSign::Yield:
      return "Yield";
    case RoadSign::SpeedLimit:
      return "SpeedLimit";
    case RoadSign::SchoolZone:
      return "SchoolZone";
    case RoadSign::NoEntry:
      return "NoEntry";
    case RoadSign::RoadClosed:
      return "RoadClosed";
    case RoadSign::NoLeftTurn:
      return "NoLeftTurn";
    case RoadSign::NoRightTurn:
      return "NoRightTurn";
    case RoadSign::NoParking:
      return "NoParking";
    case RoadSign::Construction:
      return "Construction";
    case RoadSign::LaneChange:
      return "LaneChange";
    case RoadSign::UTurn:
      return "UTurn";
    case RoadSign::ExitRoad:
      return "ExitRoad";
    case RoadSign::Pedestrians:
      return "Pedestrians";
    case RoadSign::TrafficLight:
    case RoadSign::None:
      break;
  }
  return "";
}

// Picks the plate's shape, colour and lettering for a sign. The values not listed with a look of
// their own fall through to a blank white disc, so the result can be used in every case.
SignLook LookOf(RoadSign sign) {
  const Palette& c = Colours();
  const Color white = Hex(0xffffff);
  const Color dark = Hex(0x1b1b1b);
  switch (sign) {
    case RoadSign::Stop:
      return {true, c.red, "STOP", white};
    case RoadSign::Yield:
      return {false, c.white, "YIELD", Hex(0xc62828)};
    case RoadSign::SpeedLimit:
      return {true, c.white, "50", dark};
    case RoadSign::SchoolZone:
      return {false, c.yellow, "SCHOOL", dark};
    case RoadSign::NoEntry:
      return {true, c.red, "NO ENTRY", white};
    case RoadSign::RoadClosed:
      return {false, c.red, "ROAD CLOSED", white};
    case RoadSign::NoLeftTurn:
      return {true, c.white, "NO LEFT TURN", Hex(0xc62828)};
    case RoadSign::NoRightTurn:
      return {true, c.white, "NO RIGHT TURN", Hex(0xc62828)};
    case RoadSign::NoParking:
      return {true, c.blue, "NO PARKING", white};
    case RoadSign::Construction:
      return {false, c.orange, "ROAD WORKS", dark};
    case RoadSign::LaneChange:
      return {false, c.blue, "KEEP LEFT", white};
    case RoadSign::UTurn:
      return {true, c.blue, "U-TURN", white};
    case RoadSign::ExitRoad:
      return {false, c.green, "EXIT ONLY", white};
    case RoadSign::Pedestrians:
      return {false, c.blue, "CROSSING", white};
    case RoadSign::TrafficLight:
    case RoadSign::None:
      break;
  }
  return {true, c.white, "", dark};
}

/// A sign on a pole, its face to the drivers coming along `facing`.
GameObject* BuildSign(Transform& parent, const std::string& name, const Vec3& base,
                      const Quat& facing, RoadSign sign) {
  const Palette& c = Colours();
  const SignLook look = LookOf(sign);
  GameObject* root = platform::CreateGameObject(name, &parent);
  root->layer = platform::Layers::Building;
  Transform& t = root->transform();
  // Local +z points the way the bus drives, so drivers see the -z side of whatever hangs on the
  // pole.
  t.SetPositionAndRotation(base, facing);
  MakeCylinder("Pole", &t, Up(1.3f), 0.06f, 2.6f, c.metal, Collide::Solid);
  if (look.disc) {
    // A cylinder stands upright by default; the quarter turn about x makes its flat end face the
    // road.
    MakeCylinder("Plate", &t, Up(2.6f), 0.45f, 0.05f, look.face, Collide::None,
                 platform::Euler(90.0f, 0.0f, 0.0f));
  } else {
    MakeBox("Plate", &t, Up(2.55f), Vec3{1.1f, 0.75f, 0.05f}, look.face);
  }
  // Longer wording gets smaller letters to stay on the plate: "SCHOOL" has 6 characters and keeps
  // 0.12, "EXIT ONLY" has 9 and drops to 0.075.
  const float size = look.text.size() > 6 ? 0.075f : 0.12f;
  // The text sits 0.05 towards the driver. The plate is 0.05 thick and its face is at 0.025, so
  // the letters stand clear of it instead of sinking in.
  MakeLabel("Text", &t, Vec3{0.0f, look.disc ? 2.6f : 2.55f, -0.05f}, look.text, look.ink, size);
  return root;
}

// ---------------------------------------------------------------- markings and obstacles

/// A white line across the lane, with a word painted before it for the driver coming up.
void BuildLine(Transform& parent, const std::string& name, const Vec3& at, const Quat& facing,
               const CityLayout& city, const std::string& word) {
  GameObject* root = platform::CreateGameObject(name, &parent);
  root->transform().SetPositionAndRotation(at, facing);
  // The bar is 0.3 narrower than the lane, which leaves 0.15 bare on each side when the line is
  // centred on it.
  MakeBox("Line", &root->transform(), Up(kLineLift), Vec3{city.laneWidth - 0.3f, 0.02f, 0.45f},
          Colours().white);
  if (!word.empty()) {
    // Negative z is the side the driver comes from, so the word is read 3 metres before the line.
    // The quarter turn about x lays it flat on the road.
    MakeLabel("Lettering", &root->transform(), Vec3{0.0f, kLineLift + 0.01f, -3.0f}, word,
              Hex(0xf5f5f2), 0.5f, platform::Euler(90.0f, 0.0f, 0.0f));
  }
}

// Paints the stripes into one mesh instead of one object per stripe. Local x runs across the road
// and z along `streetDir`, so each stripe is 0.5 wide and 3 long in the driving direction.
void BuildZebra(Transform& parent, const std::string& name, const Vec3& middle,
                const Vec3& streetDir, const CityLayout& city) {
  platform::Mesh stripes;
  const float half = city.roadWidth * 0.5f - 0.6f;
  // One stripe per metre, starting half a stripe inside the margin. For a road 8 wide, half is 3.4
  // and x runs from -3.15 to 2.85, giving 7 stripes. The small allowance keeps a last stripe that
  // fits exactly from being lost to rounding.
  for (float x = -half + 0.25f; x <= half - 0.25f + 1e-3f; x += 1.0f) {
    AppendGroundQuad(stripes, Vec3{x, kLineLift, 0.0f}, platform::Vec2{0.5f, 3.0f});
  }
  stripes.RecalculateBounds();
  GameObject* go = MakeMeshObject(
      name, &parent, std::make_shared<platform::Mesh>(std::move(stripes)), {Colours().white});
  // The quads were laid out around the origin, so the whole mesh is moved and turned into place
  // here.
  go->transform().SetPositionAndRotation(middle, platform::LookRotation(streetDir));
}

/// Cones along the edges of a box on the road that face the traffic.
void BuildCones(Transform& parent, const std::string& name, const Frame& f, const Vec3& size) {
  // Cones stand on the left edge and on the near and far ends; the right edge, towards the kerb,
  // stays open. A box 3 wide and 10 long gets 5 on the left (z = -5 to 5) and 2 at each end (x =
  // -0.3 and 0.9), 9 in total.
  GameObject* root = platform::CreateGameObject(name, &parent);
  root->transform().SetPositionAndRotation(f.ground, f.rotation);
  const float hx = size.x * 0.5f;
  const float hz = size.z * 0.5f;
  std::vector<Vec3> spots;
  for (float z = -hz; z <= hz + 1e-3f; z += 2.5f) spots.push_back({-hx, 0.0f, z});
  // Starts one step in from the left edge, because the first loop has already put a cone on both
  // left corners.
  for (float x = -hx + 1.2f; x < hx; x += 1.2f) {
    spots.push_back({x, 0.0f, -hz});
    spots.push_back({x, 0.0f, hz});
  }
  int i = 0;
  for (const Vec3& p : spots) {
    MakeCylinder("Cone" + std::to_string(i++), &root->transform(), p + Up(0.35f), 0.18f, 0.7f,
                 Colours().orange);
  }
}

void BuildBarrier(Transform& parent, const std::string& name, const Frame& f,
                  const CityLayout& city) {
  const Palette& c = Colours();
  // Across the whole road, just beyond the closed road's volume.
  const float toMiddle = city.laneWidth * 0.5f + f.lateral;
  // Stepping back by toMiddle moves from the volume to the centre of the road, so the barrier
  // spans both directions even though the volume lies in one lane.
  Vec3 middle = f.ground + f.forward * (f.halfLength + 1.5f) - f.right * toMiddle;
  GameObject* root = platform::CreateGameObject(name, &parent);
  root->layer = platform::Layers::Building;
  root->transform().SetPositionAndRotation(middle, f.rotation);
  const float width = city.roadWidth - 0.4f;
  for (int k = 0; k < 5; ++k) {
    // Centres of five equal boards. On a road 8 wide the width is 7.6, each board is 1.52, and the
    // centres fall at -3.04, -1.52, 0, 1.52 and 3.04. Even boards are red, so both ends are.
    float x = -width * 0.5f + width * (static_cast<float>(k) + 0.5f) / 5.0f;
    MakeBox("Board" + std::to_string(k), &root->transform(), Vec3{x, 0.9f, 0.0f},
            Vec3{width / 5.0f, 0.35f, 0.12f}, k % 2 == 0 ? c.red : c.white);
  }
  for (float x : {-width * 0.5f, width * 0.5f}) {
    MakeBox("Leg", &root->transform(), Vec3{x, 0.5f, 0.0f}, Vec3{0.1f, 1.0f, 0.5f}, c.metal);
  }
  // One box from the ground to 1.2 high stands in for the boards and legs as a single obstacle.
  auto* solid = root->AddComponent<platform::BoxCollider>();
  solid->center = Up(0.6f);
  solid->size = Vec3{width, 1.2f, 0.4f};
}

// ---------------------------------------------------------------- traffic lights

struct Signal {
  // The junction the light governs, and in axis the direction of the approach it was built for.
  // HoldTrafficAtRed uses axis to tell the light's own road from the crossing one.
  int node = -1;
  Vec3 axis{0.0f};
  platform::Ref<TrafficLight> light;
};

// Streets are stored once per pair of nodes, so both orders of the ends have to be tried.
bool HasStreet(const CityLayout& city, int a, int b) {
  for (const auto& s : city.streets) {
    if ((s.a == a && s.b == b) || (s.a == b && s.b == a)) return true;
  }
  return false;
}

/// The junction a volume leads into: its lane's end, else the node ahead of it.
int JunctionAhead(const LevelVolume& v, const Frame& f, const CityLayout& city) {
  // A volume that knows its lane's end is taken at its word. Otherwise the nearest node with a
  // positive forward distance wins; one level with the volume or behind it is passed over, and -1
  // means nothing lies ahead.
  if (v.toNode >= 0) return v.toNode;
  int best = -1;
  float bestDistance = 1e30f;
  for (const auto& n : city.nodes) {
    Vec3 d = n.position - f.ground;
    float ahead = glm::dot(d, f.forward);
    if (ahead <= 0.0f) continue;
    float distance = glm::length(d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = n.id;
    }
  }
  return best;
}

/// Where the signal head for drivers coming along `dir` into the junction at `j` stands.
platform::Vec3 HeadSpot(const Vec3& j, const Vec3& dir, const CityLayout& city) {
  // Before the junction and on the right-hand pavement as seen by the driver. With a road 8 wide
  // that is 5.2 back from the junction's centre and 4.7 to the right.
  return j - dir * (city.roadWidth * 0.5f + 1.2f) + RightOf(dir) * (city.roadWidth * 0.5f + 0.7f) +
         Up(city.kerbHeight);
}

TrafficLight* BuildTrafficLight(Transform& parent, int k, const RuleVolume& rule,
                                const CityLayout& city, std::vector<Signal>& signals) {
  const Palette& c = Colours();
  const Frame f = FrameOf(rule.volume, city);
  const int node = JunctionAhead(rule.volume, f, city);
  // Without a junction there is nowhere to stand. The null result also keeps AddRoadRules from
  // adding a signal rule for this volume.
  if (node < 0) return nullptr;
  const Vec3 j = NodeAt(city, node);
  const Vec3 dir = f.forward;
  const Vec3 side = RightOf(dir);
  GameObject* root = platform::CreateGameObject("Light" + std::to_string(k), &parent);
  root->transform().SetPositionAndRotation(HeadSpot(j, dir, city), platform::LookRotation(dir));
  auto* light = root->AddComponent<TrafficLight>();
  // The controller is looked up when the function is called, so it need not exist while the world
  // is being built. With no controller the set of lamps comes back empty.
  light->findCanvasLamps = [] {
    DS_GameController* controller = DS_GameController::instance.get();
    if (!controller) return TrafficLight::CanvasLamps{};
    return TrafficLight::CanvasLamps{controller->redLight.get(), controller->yellowLight.get(),
                                     controller->greenLight.get()};
  };

  // The four approaches that exist, each with a pole, a housing and three dark lamps.
  std::vector<Vec3> ways;
  // An approach along `d` starts one grid spacing back from the junction, so a node within a metre
  // of that point and joined by a street proves it exists. This needs the volume to point along
  // the grid. A junction of three streets gets three heads.
  for (const Vec3& d : {dir, -dir, side, -side}) {
    Vec3 from = j - d * city.spacing;
    for (const auto& n : city.nodes) {
      if (glm::length(n.position - from) < 1.0f && HasStreet(city, n.id, node)) ways.push_back(d);
    }
  }
  GameObject* heads = platform::CreateGameObject("Heads", &root->transform());
  const std::array<float, 3> heights = {4.0f, 3.6f, 3.2f};  // red, yellow, green
  // World position of a lit lamp. It is pushed 0.22 towards the driver and is 0.3 in size, against
  // 0.18 and 0.26 for the dark lens, so it covers the lens when shown.
  auto lampSpot = [&](const Vec3& d, float height) {
    return HeadSpot(j, d, city) + Up(height) - d * 0.22f;
  };
  for (std::size_t w = 0; w < ways.size(); ++w) {
    GameObject* head = platform::CreateGameObject("Head" + std::to_string(w), &heads->transform());
    head->layer = platform::Layers::Building;
    head->transform().SetPositionAndRotation(HeadSpot(j, ways[w], city),
                                             platform::LookRotation(ways[w]));
    MakeCylinder("Pole", &head->transform(), Up(1.6f), 0.08f, 3.2f, c.metal, Collide::Solid);
    MakeBox("Housing", &head->transform(), Up(3.6f), Vec3{0.45f, 1.3f, 0.3f}, c.housing);
    for (std::size_t h = 0; h < heights.size(); ++h) {
      MakeSphere("Dark" + std::to_string(h), &head->transform(), Vec3{0.0f, heights[h], -0.18f},
                 Vec3{0.26f}, c.darkLamp);
    }
  }
  // The lit lamps: the head facing the approach and the one opposite share a lamp object;
  // the two crossing heads share the Cross ones.
  const std::array<const char*, 3> names = {"Red", "Yellow", "Green"};
  const std::array<platform::MaterialPtr, 3> glows = {c.redLamp, c.yellowLamp, c.greenLamp};
  GameObject* cross = platform::CreateGameObject("Cross", &root->transform());
  std::array<GameObject*, 3> lamps{};
  std::array<GameObject*, 3> crossLamps{};
  for (std::size_t h = 0; h < names.size(); ++h) {
    lamps[h] = MakeSphere(names[h], &root->transform(), Vec3{0.0f}, Vec3{0.3f}, glows[h]);
    // lampSpot gives a world position while the lamp hangs under the turned root, so it is made at
    // the origin and then moved by world position.
    lamps[h]->transform().SetPosition(lampSpot(dir, heights[h]));
    crossLamps[h] = platform::CreateGameObject(names[h], &cross->transform());
    for (const Vec3& d : ways) {
      // The head along `dir` already has its lamp from just above. A dot product near -1 is the
      // opposite head; the remaining ways are at right angles and give about 0.
      if (glm::dot(d, dir) > 0.9f) continue;
      bool along = glm::dot(d, dir) < -0.9f;
      GameObject* twin = MakeSphere(along ? "Opposite" : "Lamp",
                                    along ? &lamps[h]->transform() : &crossLamps[h]->transform(),
                                    Vec3{0.0f}, Vec3{0.3f}, glows[h]);
      twin->transform().SetPosition(lampSpot(d, heights[h]));
      // Under the lamp it shares, it takes that lamp's size.
      if (along) twin->transform().SetLocalScale(Vec3{1.0f});
    }
  }
  // The light's own road is handed over as mesh renderers, the crossing road as parent objects,
  // since one cross object can hold the lamps of two heads.
  light->redLight = lamps[0]->GetComponent<platform::MeshRenderer>();
  light->yellowLight = lamps[1]->GetComponent<platform::MeshRenderer>();
  light->greenLight = lamps[2]->GetComponent<platform::MeshRenderer>();
  light->crossRedLight = crossLamps[0];
  light->crossYellowLight = crossLamps[1];
  light->crossGreenLight = crossLamps[2];
  // Remembered for HoldTrafficAtRed, which needs the complete list once every light stands.
  signals.push_back({node, dir, light});
  return light;
}

// ---------------------------------------------------------------- people crossing

void BuildWalker(Transform& parent, int k, const LevelPedestrian& p, const CityLayout& city) {
  // Height is dropped so that the walk stays level. Ends that nearly coincide give no direction to
  // walk in, and normalising them would give NaN, so no walker is made.
  Vec3 across = p.to - p.from;
  across.y = 0.0f;
  if (glm::length(across) < 1e-3f) return;
  across = glm::normalize(across);
  const Vec3 street = RightOf(across);
  const Vec3 kerb = Up(city.kerbHeight);
  const Vec3 a = p.from + kerb;
  const Vec3 b = p.to + kerb;
  // Across, a stroll along the far pavement and back, across again, and along the near one:
  // the road is clear for a good while between crossings.
  const std::vector<Vec3> loop = {a, b, b + street * 12.0f + across * 1.5f,
                                  b, a, a - street * 12.0f - across * 1.5f};
  const std::string name = "Walker" + std::to_string(k);
  // The waypoints hang under an object of their own, not under the figure; otherwise they would
  // move along with the walker and never be reached.
  GameObject* route = platform::CreateGameObject(name + " Route", &parent);
  std::vector<platform::Ref<Transform>> waypoints;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    GameObject* w = platform::CreateGameObject("P" + std::to_string(i), &route->transform());
    w->transform().SetPosition(loop[i]);
    waypoints.emplace_back(&w->transform());
  }
  GameObject* figure = BuildFigure(name, &parent, FigureLookFor(40 + k), FigureOptions{});
  // TeachAutopilot lists this same tag among those to yield to, so the two strings must stay
  // equal.
  figure->tag = "Civilian";
  auto* volume = figure->AddComponent<platform::BoxCollider>();
  // A trigger reports contact without pushing back, so the bus is not stopped by the figure as if
  // by a wall.
  volume->isTrigger = true;
  volume->center = Up(1.0f);
  volume->size = Vec3{1.4f, 2.0f, 1.4f};
  // Starts at the last point of the loop, facing the first, which matches the waypoint index of 0:
  // the first leg leads to the near kerb and the crossing follows.
  figure->transform().SetPositionAndRotation(loop.back(), platform::LookRotation(a - loop.back()));
  auto* walker = figure->AddComponent<Passengers>();
  walker->targetWaypoints = std::move(waypoints);
  walker->currentWaypointIndex = 0;
  walker->movementSpeed = p.speed;
}

// ---------------------------------------------------------------- rules of the road

RoadRule RuleBox(RoadRule::Kind kind, const LevelVolume& v) {
  // Copies the volume's box with its centre on the ground. What belongs to one kind of rule, such
  // as seconds, speed or shift, is left for the caller to fill in.
  RoadRule r;
  r.kind = kind;
  r.center = Vec3{v.pose.position.x, 0.0f, v.pose.position.z};
  r.rotation = v.pose.rotation;
  r.size = v.size;
  return r;
}

// Translates a volume's flags into road-graph rules. The tests are independent, so a volume with
// several flags adds several rules; one with the alert tag adds none.
void AddRoadRules(const RuleVolume& rule, const CityLayout& city, platform::RoadGraph& graph,
                  TrafficLight* light) {
  const RuleFlags& f = rule.flags;
  if (rule.tag == kAlertTag) return;
  if (f.isStopSign || f.isYield) {
    RoadRule r = RuleBox(RoadRule::Kind::Stop, rule.volume);
    r.seconds = rule.stopSeconds;
    graph.rules.push_back(r);
  }
  if (f.isSpeedLimit || f.isSchoolZone) {
    RoadRule r = RuleBox(RoadRule::Kind::SpeedLimit, rule.volume);
    // When both flags are set, the school zone's speed wins.
    r.speedLimit = f.isSchoolZone ? kPupilSchoolZoneSpeed : kPupilSpeedLimit;
    graph.rules.push_back(r);
  }
  // A volume flagged for lights whose light could not be built adds no signal rule.
  if (f.isTrafficLights && light) {
    RoadRule r = RuleBox(RoadRule::Kind::Signal, rule.volume);
    platform::Ref<TrafficLight> ref = light;
    // Asked anew at each call, because the time left keeps changing. An empty reference counts as
    // no green left.
    r.greenLeft = [ref] { return ref ? ref->SecondsOfGreenLeft() : 0.0f; };
    graph.rules.push_back(r);
  }
  // Closed roads and exit roads are kept off the route by the level's closed lanes.
  if (f.isConstructionSite || f.isLaneChanges || f.isNoParking) {
    RoadRule r = RuleBox(RoadRule::Kind::KeepOut, rule.volume);
    // One whole lane's width, enough to pass the blocked lane in the one beside it.
    r.shift = city.laneWidth;
    graph.rules.push_back(r);
  }
}

// Installs the check that decides whether a traffic car may enter a junction. The list moves into
// the function, which then owns it for as long as the traffic system keeps it.
void HoldTrafficAtRed(std::vector<Signal> signals) {
  platform::TrafficSystem* traffic = platform::TrafficSystem::instance.get();
  if (!traffic || signals.empty()) return;
  traffic->mayEnterJunction = [signals = std::move(signals)](int lane, int) {
    const platform::RoadGraph& g = platform::RoadGraph::current;
    // A lane number outside the current graph is let through, since there is no junction to look
    // up for it.
    if (lane < 0 || lane >= static_cast<int>(g.lanes().size())) return true;
    const int node = g.lanes()[static_cast<std::size_t>(lane)].to;
    for (const Signal& s : signals) {
      TrafficLight* light = s.light.get();
      // Signals at other junctions, and those whose light is gone, are passed over. The first
      // match decides, and a junction with no signal stays open.
      if (s.node != node || !light) continue;
      // The absolute value makes both directions of a road count as the light's own. With axis (0,
      // 0, 1), a lane heading (0, 0, -1) gives 1 and needs the main green; one heading (1, 0, 0)
      // gives 0 and needs the cross green.
      bool along = std::abs(glm::dot(g.LaneDirection(lane), s.axis)) > 0.7f;
      return along ? light->IsGreen() : light->CrossColor() == TrafficLight::Green;
    }
    return true;
  };
}

void BuildSignFor(Transform& signs, Transform& markings, Transform& obstacles, int k,
                  const RuleVolume& rule, const CityLayout& city) {
  const Frame f = FrameOf(rule.volume, city);
  const std::string index = std::to_string(k);
  if (rule.sign != RoadSign::None && rule.sign != RoadSign::TrafficLight) {
    const std::string name = std::string(SignName(rule.sign)) + index;
    BuildSign(signs, name, Pavement(f, city, -f.halfLength - 1.0f), f.rotation, rule.sign);
    // A road nobody may enter says so on both sides.
    if (rule.sign == RoadSign::NoEntry || rule.sign == RoadSign::RoadClosed) {
      BuildSign(signs, name + "Left", Pavement(f, city, -f.halfLength - 1.0f, -1.0f), f.rotation,
                rule.sign);
    }
  }
  if (rule.flags.isStopSign || rule.flags.isYield) {
    // The line is at the far end, so the bus is inside the volume while it waits. Subtracting the
    // lateral offset brings the line back to the middle of the lane.
    Vec3 line = f.ground + f.forward * f.halfLength - f.right * f.lateral;
    BuildLine(markings, "StopLine" + index, line, f.rotation, city,
              rule.flags.isStopSign ? "STOP" : "");
  }
  if (rule.flags.isTrafficLights) {
    // Here the line comes half a metre before the near end, so a bus waiting at red has not yet
    // entered the volume.
    Vec3 line = f.ground - f.forward * (f.halfLength + 0.5f) - f.right * f.lateral;
    BuildLine(markings, "StopLine" + index, line, f.rotation, city, "");
  }
  // The flag alone is not enough: the barrier goes up just where the road-closed board does.
  if (rule.flags.isRoadClosed && rule.sign == RoadSign::RoadClosed) {
    BuildBarrier(obstacles, "Barrier" + index, f, city);
  }
  if (rule.flags.isConstructionSite || rule.flags.isLaneChanges) {
    BuildCones(obstacles, "Cones" + index, f, rule.volume.size);
    // What closes the lane: a works hut, or a van broken down in it.
    GameObject* block = MakeBox(
        rule.flags.isConstructionSite ? "Works" + index : "Van" + index, &obstacles, Vec3{0.0f},
        rule.flags.isConstructionSite ? Vec3{2.0f, 2.4f, 3.0f} : Vec3{2.0f, 2.3f, 5.0f},
        rule.flags.isConstructionSite ? Colours().orange : Colours().van, Collide::Solid);
    block->layer = platform::Layers::Building;
    // Lifting by 1.2, half the height of the hut, sets its base on the road.
    block->transform().SetPositionAndRotation(f.ground + Up(1.2f), f.rotation);
  }
  if (rule.flags.isNoParking) {
    GameObject* kerb = MakeBox("NoParkingLine" + index, &markings, Vec3{0.0f},
                               Vec3{0.15f, 0.02f, rule.volume.size.z}, Colours().yellow);
    const float toKerb = city.roadWidth * 0.5f - city.laneWidth * 0.5f - f.lateral - 0.3f;
    kerb->transform().SetPositionAndRotation(f.ground + f.right * toKerb + Up(kLineLift),
                                             f.rotation);
  }
}

}  // namespace

// RoadGraph::current has to hold this city's graph before the call, because closures, bans and
// rules are written straight into it by node number and position.
GameObject* BuildDrivingSchoolWorld(const DrivingSchoolLevel& level, Transform* parent,
                                    const CityLayout& city) {
  GameObject* root = platform::CreateGameObject("World", parent);
  Transform& t = root->transform();
  Transform& lights = platform::CreateGameObject("TrafficLights", &t)->transform();
  Transform& signs = platform::CreateGameObject("Signs", &t)->transform();
  Transform& markings = platform::CreateGameObject("Markings", &t)->transform();
  Transform& obstacles = platform::CreateGameObject("Obstacles", &t)->transform();
  Transform& people = platform::CreateGameObject("Pedestrians", &t)->transform();

  platform::RoadGraph& graph = platform::RoadGraph::current;
  // Rules are appended from here on, so those of an earlier level would otherwise stay in force.
  graph.rules.clear();
  for (const ClosedLane& lane : level.closedLanes) graph.CloseLane(lane.fromNode, lane.toNode);
  for (const BannedTurn& turn : level.bannedTurns) {
    graph.BanTurn(turn.fromNode, turn.atNode, turn.toNode);
  }
  std::vector<Signal> signals;
  // Lights are numbered on their own, while signs and markings take the rule's index. If rules 1
  // and 4 are lights, they are named Light0 and Light1.
  int lightCount = 0;
  for (std::size_t k = 0; k < level.rules.size(); ++k) {
    const RuleVolume& rule = level.rules[k];
    TrafficLight* light = nullptr;
    if (rule.flags.isTrafficLights && rule.tag != kAlertTag) {
      // Built before AddRoadRules, which needs the finished light for its signal rule.
      light = BuildTrafficLight(lights, lightCount++, rule, city, signals);
    }
    if (rule.tag != kAlertTag) {
      BuildSignFor(signs, markings, obstacles, static_cast<int>(k), rule, city);
    }
    AddRoadRules(rule, city, graph, light);
  }
  for (std::size_t k = 0; k < level.pedestrians.size(); ++k) {
    const LevelPedestrian& p = level.pedestrians[k];
    BuildWalker(people, static_cast<int>(k), p, city);
    const Vec3 middle = (p.from + p.to) * 0.5f;
    Vec3 street = RightOf(glm::normalize(p.to - p.from));
    BuildZebra(markings, "Crossing" + std::to_string(k), middle, street, city);
    // Slow for the crossing from either side.
    RoadRule slow;
    slow.kind = RoadRule::Kind::SpeedLimit;
    slow.center = Vec3{middle.x, 0.0f, middle.z};
    slow.rotation = platform::LookRotation(street);
    // The box is as wide as the whole road and reaches 20 metres to each side of the crossing
    // along the street, so it covers both lanes.
    slow.size = Vec3{city.roadWidth, 4.0f, 40.0f};
    slow.speedLimit = kPupilCrossingSpeed;
    graph.rules.push_back(slow);
  }
  // Comes after the loop over the rules because the list is moved away and is not to be used
  // afterwards.
  HoldTrafficAtRed(std::move(signals));

  GameObject* bus = nullptr;
  // The controller's own bus is preferred, and the registry's active vehicle is the fallback. With
  // neither, the world still goes up and no autopilot is touched.
  if (DS_GameController* controller = DS_GameController::instance.get()) {
    bus = controller->playerRef.get();
  }
  if (!bus) {
    if (auto* v = platform::VehicleRegistry::activePlayerVehicle.get()) bus = &v->gameObject();
  }
  if (bus) TeachAutopilot(*bus);
  return root;
}

// Can be called again on the same bus: an existing autopilot is reused, and its yield list and
// indicator handler are replaced.
void TeachAutopilot(GameObject& bus) {
  auto* pilot = bus.GetComponent<platform::Autopilot>();
  if (!pilot) pilot = bus.AddComponent<platform::Autopilot>();
  pilot->yieldTo = {"Civilian"};
  // Looked up once, so the light controller must be on the bus before this call. If it is missing,
  // the handler below does nothing.
  platform::Ref<DS_LightController> lights = bus.GetComponent<DS_LightController>();
  pilot->onIndicate = [lights](platform::Autopilot::Indicator side) {
    DS_LightController* l = lights.get();
    if (!l) return;
    using State = DS_LightController::IndicatorState;
    using Side = platform::Autopilot::Indicator;
    const State want = side == Side::Left    ? State::Left
                       : side == Side::Right ? State::Right
                                             : State::None;
    const State now = l->currentIndicatorState;
    // Pressing the button of a state already on would switch it off, so nothing is pressed when
    // the wish is already met.
    if (now == want) return;
    // The same buttons a player presses; each toggles its own state.
    if (want == State::Left) {
      l->ToggleLeftIndicator();
    } else if (want == State::Right) {
      // To clear an indicator, the button of the state now on is pressed again: with Right on and
      // None wanted, the right one is toggled.
      l->ToggleRightIndicator();
    } else if (now == State::Left) {
      l->ToggleLeftIndicator();
    } else if (now == State::Right) {
      l->ToggleRightIndicator();
    } else {
      // Reached when None is wanted and neither side is on by itself, which leaves the double
      // indicator to switch off.
      l->ToggleDoubleIndicator();
    }
  };
}

}  // namespace game::scenes
