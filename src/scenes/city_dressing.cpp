#include "scenes/city_dressing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "modes/bus_wash_manager.h"
#include "modes/bus_wash_ui_manager.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/particle_system.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_rect_transform.h"
#include "scenes/figures.h"
#include "scenes/scene_kit.h"
#include "scenes/ui_kit.h"
#include "ui/upright_place.h"
#include "world/pedestrian.h"
#include "world/pedestrian_crossing.h"
#include "world/ragdoll_on_collision.h"
#include "world/ragdoll_on_collision_relay.h"
#include "world/tree_fall.h"

namespace game::scenes {
using platform::Color;
using platform::GameObject;
using platform::Transform;
using platform::TransformCurve;
using platform::Vec2;
using platform::Vec3;

namespace {

/// Pavement kept clear round a stop (its shelter, waiting passengers and walker) and a wash.
constexpr float kStopReach = 17.0f;
constexpr float kWashReach = 28.0f;
/// Trees and lamps stand no nearer the middle of a wash than this: the bus swings in and out.
constexpr float kWashClearing = 30.0f;
/// The forecourt: how far out from the pavement's edge its middle lies, and its size.
constexpr float kForecourtOut = 3.5f;
constexpr Vec3 kWashVolume{6.0f, 4.4f, 16.0f};
/// Where a pedestrian loop's crossing leg starts, metres short of the street's end.
constexpr float kCrossingLeg = 16.0f;

// ---------------------------------------------------------------- streets

struct StreetFrame {
  Vec3 centre;
  Vec3 dir;
  Vec3 right;
  float half = 0.0f;  // from the middle to the junction square
};

StreetFrame Frame(const CityLayout& city, const CityLayout::Street& s) {
  const Vec3 a = city.nodes[static_cast<std::size_t>(s.a)].position;
  const Vec3 b = city.nodes[static_cast<std::size_t>(s.b)].position;
  StreetFrame f;
  f.centre = s.center;
  f.dir = glm::normalize(b - a);
  f.right = RightOf(f.dir);
  f.half = (s.length - city.roadWidth) * 0.5f;
  return f;
}

/// A point of a street's frame: `along` from its middle, `lateral` to its right, on the pavement.
Vec3 At(const CityLayout& city, const StreetFrame& f, float along, float lateral) {
  return f.centre + f.dir * along + f.right * lateral + Vec3{0.0f, city.kerbHeight, 0.0f};
}

/// The city's edge streets: the first and last row and column.
bool OnEdge(const CityLayout& city, int a, int b, float& outward) {
  auto cell = [&](int n) { return std::pair{n % city.columns, n / city.columns}; };
  auto [ca, ra] = cell(a);
  auto [cb, rb] = cell(b);
  const bool alongRow = ra == rb;
  if (alongRow && (ra == 0 || ra == city.rows - 1)) {
    // Going +X the right is -Z: row 0 (the smallest Z) lies to the right.
    const float right = cb > ca ? 1.0f : -1.0f;
    outward = ra == 0 ? right : -right;
    return true;
  }
  if (!alongRow && (ca == 0 || ca == city.columns - 1)) {
    const float right = rb > ra ? 1.0f : -1.0f;  // going +Z the right is +X
    outward = ca == city.columns - 1 ? right : -right;
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- wash bays

std::vector<WashBay> WashBays(const CityLayout& city) {
  // Two washes on the city's edge, one on each of two streets, where the
  // outside of the street is open ground: a bus pulls over the pavement onto
  // the forecourt and back, and the road itself stays free for the traffic.
  const std::pair<std::pair<int, int>, float> wanted[] = {
      {{city.NodeAt(1, 0), city.NodeAt(2, 0)}, 0.5f},
      {{city.NodeAt(city.columns - 1, 0), city.NodeAt(city.columns - 1, 1)}, 0.5f},
  };
  std::vector<WashBay> bays;
  for (const auto& [nodes, at] : wanted) {
    const auto [from, to] = nodes;
    float outward = 0.0f;
    if (from < 0 || to < 0 || !OnEdge(city, from, to, outward)) continue;
    const CityLayout::Street* street = nullptr;
    for (const auto& s : city.streets) {
      if (s.a == from && s.b == to) street = &s;
    }
    if (!street) continue;
    const StreetFrame f = Frame(city, *street);
    WashBay bay;
    bay.from = from;
    bay.to = to;
    bay.along = (at - 0.5f) * street->length;
    bay.side = outward;
    bay.through = f.dir;
    const float lateral = city.roadWidth * 0.5f + city.pavementWidth + kForecourtOut;
    bay.spot.position = f.centre + f.dir * bay.along + f.right * (lateral * outward);
    // The spot faces the way in: a bus that drives past it is turned to face on.
    bay.spot.rotation = platform::LookRotation(-f.dir);
    bool clear = true;
    for (const auto& stop : city.stops) {
      const bool same = stop.from == from && stop.to == to;
      const bool reverse = stop.from == to && stop.to == from;
      if (!same && !reverse) continue;
      const float stopSide = same ? 1.0f : -1.0f;
      const float stopAlong = glm::dot(stop.pose.position - f.centre, f.dir);
      if (stopSide == outward && std::abs(stopAlong - bay.along) < kStopReach + kWashReach) {
        clear = false;
      }
    }
    if (clear) bays.push_back(bay);
  }
  return bays;
}

bool KeptClearForWash(const WashBay& bay, const Vec3& p) {
  Vec3 d = p - bay.spot.position;
  d.y = 0.0f;
  return glm::length(d) < kWashClearing;
}

namespace {

/// PavementReserved with the city's wash bays found once by the caller: the walkers' loops ask
/// about every metre of every pavement.
bool ReservedAmong(const CityLayout& city, const std::vector<WashBay>& bays,
                   const CityLayout::Street& street, float side, float along, float margin) {
  const StreetFrame f = Frame(city, street);
  for (const auto& stop : city.stops) {
    const bool same = stop.from == street.a && stop.to == street.b;
    const bool reverse = stop.from == street.b && stop.to == street.a;
    if (!same && !reverse) continue;
    if ((same ? 1.0f : -1.0f) != side) continue;
    if (std::abs(glm::dot(stop.pose.position - f.centre, f.dir) - along) < kStopReach + margin) {
      return true;
    }
  }
  for (const WashBay& bay : bays) {
    const bool same = bay.from == street.a && bay.to == street.b;
    const bool reverse = bay.from == street.b && bay.to == street.a;
    if (!same && !reverse) continue;
    const float bayAlong = same ? bay.along : -bay.along;
    const float baySide = same ? bay.side : -bay.side;
    if (baySide == side && std::abs(bayAlong - along) < kWashReach + margin) return true;
  }
  return false;
}

}  // namespace

bool PavementReserved(const CityLayout& city, const CityLayout::Street& street, float side,
                      float along, float margin) {
  return ReservedAmong(city, WashBays(city), street, side, along, margin);
}

// ---------------------------------------------------------------- pedestrians

int PedestrianCount(int memoryMb) {
  if (memoryMb >= 3072) return 24;
  if (memoryMb >= 2000) return 12;
  return 6;
}

namespace {

struct Loop {
  std::vector<Vec3> points;
  /// Pairs of waypoint indexes: the kerb and the other side of a crossing.
  std::vector<std::pair<int, int>> crossings;
  float speed = 1.4f;
};

/// Free stretches of one pavement, as (from, to) along the street.
std::vector<std::pair<float, float>> FreeStretches(const CityLayout& city,
                                                   const std::vector<WashBay>& bays,
                                                   const CityLayout::Street& street, float side,
                                                   float half) {
  std::vector<std::pair<float, float>> out;
  float start = -half;
  bool open = false;
  for (float z = -half; z <= half + 1e-3f; z += 1.0f) {
    const bool free = !ReservedAmong(city, bays, street, side, z, 0.0f);
    if (free && !open) start = z;
    if (!free && open) out.emplace_back(start, z - 1.0f);
    open = free;
  }
  if (open) out.emplace_back(start, half);
  return out;
}

/// Every loop the city offers: up and down each free stretch of pavement, and
/// over the zebra at the end of each street that has room on both sides.
std::vector<Loop> Loops(const CityLayout& city) {
  const float lateral = city.roadWidth * 0.5f + city.pavementWidth * 0.5f;
  const float walk = (city.spacing - city.roadWidth) * 0.5f - city.pavementWidth - 0.5f;
  const std::vector<WashBay> bays = WashBays(city);
  std::vector<Loop> walks;
  std::vector<Loop> crossings;
  for (const auto& street : city.streets) {
    const StreetFrame f = Frame(city, street);
    for (float side : {1.0f, -1.0f}) {
      for (auto [lo, hi] : FreeStretches(city, bays, street, side, walk)) {
        if (hi - lo < 18.0f) continue;
        Loop loop;
        loop.points = {At(city, f, lo + 1.0f, lateral * side),
                       At(city, f, hi - 1.0f, lateral * side)};
        walks.push_back(std::move(loop));
      }
    }
    // The zebra lies 3 m short of the junction square; its kerbs are the junction's corners.
    const float zebra = f.half - 3.0f;
    for (float end : {1.0f, -1.0f}) {
      const float leg = (zebra - kCrossingLeg) * end;
      bool room = true;
      for (float side : {1.0f, -1.0f}) {
        for (float z = kCrossingLeg; z <= zebra; z += 1.0f) {
          if (ReservedAmong(city, bays, street, side, (zebra - z + kCrossingLeg) * end, 0.0f)) {
            room = false;
          }
        }
      }
      if (!room) continue;
      Loop loop;
      const Vec3 p0 = At(city, f, leg, lateral);
      const Vec3 p1 = At(city, f, zebra * end, lateral);
      const Vec3 p2 = At(city, f, zebra * end, -lateral);
      const Vec3 p3 = At(city, f, leg, -lateral);
      loop.points = {p0, p1, p2, p3, p2, p1};
      loop.crossings = {{1, 2}, {4, 5}};
      loop.speed = 2.2f;
      crossings.push_back(std::move(loop));
    }
  }
  // Spread over the city: every third loop crosses a road, the others keep to the pavement.
  std::vector<Loop> all;
  std::size_t w = 0;
  std::size_t c = 0;
  const std::size_t stride = 7;
  while (w < walks.size() || c < crossings.size()) {
    for (int k = 0; k < 2 && w < walks.size(); ++k, ++w) {
      all.push_back(walks[(w * stride) % walks.size()]);
    }
    if (c < crossings.size()) all.push_back(crossings[(c++ * stride) % crossings.size()]);
  }
  return all;
}

GameObject* CryingSign(Transform& figure, float height) {
  GameObject* sign = platform::CreateGameObject("Crying", &figure);
  sign->transform().SetLocalPosition(Vec3{0.0f, height + 0.45f, 0.0f});
  auto tear = GlowMaterial("Tear", Hex(0x5fb4ff), 1.4f);
  MakeSphere("Tear", &sign->transform(), Vec3{0.0f}, Vec3{0.16f, 0.24f, 0.16f}, tear);
  MakeLabel("Text", &sign->transform(), Vec3{0.0f, 0.3f, 0.0f}, "Help!", Hex(0xffffff), 0.09f);
  sign->SetActive(false);
  return sign;
}

void BuildPedestrian(const Loop& loop, int index, Transform& parent) {
  const std::string name = "Pedestrian" + std::to_string(index);
  GameObject* route = platform::CreateGameObject(name + " Route", &parent);
  std::vector<platform::Ref<Transform>> waypoints;
  for (std::size_t k = 0; k < loop.points.size(); ++k) {
    GameObject* p = platform::CreateGameObject("P" + std::to_string(k), &route->transform());
    p->transform().SetPosition(loop.points[k]);
    waypoints.emplace_back(&p->transform());
  }
  FigureOptions options;
  options.ragdoll = true;
  options.root = FigureOptions::Root::Capsule;
  const FigureLook look = FigureLookFor(index + 40);
  GameObject* figure = BuildFigure(name, &parent, look, options);
  // The limbs ride along switched off until the figure falls: held limbs
  // moving with every step of every pedestrian would cost the frame dearly.
  for (platform::Collider* c : figure->GetComponentsInChildren<platform::Collider>(true)) {
    if (&c->gameObject() != figure) c->SetEnabled(false);
  }
  for (platform::Rigidbody* b : figure->GetComponentsInChildren<platform::Rigidbody>(true)) {
    if (&b->gameObject() != figure) b->SetEnabled(false);
  }
  // The scare volume: a vehicle this close freezes the figure. Above the
  // pavement, so the kerbs and the ground never touch it, and within the
  // gap the traffic keeps to a person in the road, so the two never wait for each other.
  auto* scare = figure->AddComponent<platform::BoxCollider>();
  scare->isTrigger = true;
  scare->center = Vec3{0.0f, 1.3f, 0.0f};
  scare->size = Vec3{4.2f, 1.6f, 4.2f};

  // Start part of the way along the first leg, so the people of a street do not walk in step.
  const float part = 0.15f + 0.17f * static_cast<float>(index % 5);
  const Vec3 from = loop.points[0];
  const Vec3 to = loop.points[1];
  figure->transform().SetPosition(platform::Lerp(from, to, part));
  Vec3 heading = to - from;
  heading.y = 0.0f;
  if (glm::length(heading) > 1e-3f) {
    figure->transform().SetRotation(platform::LookRotation(glm::normalize(heading)));
  }
  auto* pedestrian = figure->AddComponent<Pedestrian>();
  pedestrian->targetWaypoints = std::move(waypoints);
  pedestrian->currentWaypointIndex = 1;
  pedestrian->movementSpeed = loop.speed + 0.08f * static_cast<float>(index % 4);
  pedestrian->Crying = CryingSign(figure->transform(), look.height);
  if (!loop.crossings.empty()) {
    auto* guard = figure->AddComponent<PedestrianCrossing>();
    guard->pedestrian = pedestrian;
    for (auto [kerb, across] : loop.crossings) {
      const Vec3 middle = (loop.points[static_cast<std::size_t>(kerb)] +
                           loop.points[static_cast<std::size_t>(across)]) *
                          0.5f;
      guard->crossings.push_back({kerb, across, middle});
    }
  }
}

}  // namespace

void BuildPedestrians(const CityLayout& city, Transform& parent, int count) {
  const std::vector<Loop> loops = Loops(city);
  if (loops.empty()) return;
  for (int i = 0; i < count; ++i) {
    BuildPedestrian(loops[static_cast<std::size_t>(i) % loops.size()], i, parent);
  }
}

// ---------------------------------------------------------------- trees and passengers

void MakeFallingTree(GameObject& tree, float height) {
  auto* body = tree.AddComponent<platform::Rigidbody>();
  body->isKinematic = true;
  body->mass = 250.0f + 30.0f * height;
  // The crown is the weight of a tree: once loose, it goes over.
  body->SetCenterOfMass(Vec3{0.0f, 3.0f, 0.0f});
  tree.AddComponent<TreeFall>();
}

void MakeRagdollPassenger(GameObject& figure, platform::Behaviour& walking) {
  // Held and off from the start, before the ragdoll's own set-up, so a
  // passenger placed at a stop never has live limbs for a frame.
  for (platform::Rigidbody* body : figure.GetComponentsInChildren<platform::Rigidbody>(true)) {
    body->isKinematic = true;
  }
  for (platform::Collider* c : figure.GetComponentsInChildren<platform::Collider>(true)) {
    c->SetEnabled(false);
  }
  auto* ragdoll = figure.AddComponent<RagdollOnCollision>();
  ragdoll->passenger = &walking;
  Transform* parent = figure.transform().parent();
  GameObject* bumper = platform::CreateGameObject(figure.name + " Bumper", parent);
  bumper->transform().SetPosition(figure.transform().position());
  auto* volume = bumper->AddComponent<platform::CapsuleCollider>();
  volume->isTrigger = true;
  volume->center = Vec3{0.0f, 0.9f, 0.0f};
  volume->radius = 0.4f;
  volume->height = 1.8f;
  volume->SetEnabled(false);
  auto* relay = bumper->AddComponent<RagdollOnCollisionRelay>();
  relay->target = ragdoll;
  relay->volume = volume;
}

// ---------------------------------------------------------------- bus washes

namespace {

platform::AnimatorControllerPtr WasherController() {
  static const platform::AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<platform::AnimatorController>();
    c->name = "Washer";
    c->AddBool(WashManager::kWashingParameter);
    const auto spin = TransformCurve::Property::LocalEulerAngles;
    const auto move = TransformCurve::Property::LocalPosition;
    std::vector<platform::TransformKey> still = {{0.0f, Vec3{0.0f}}};
    c->AddState("Idle", 1.0f, true)
        .Curve("Brushes", move, still)
        .Curve("Brushes/BrushL", spin, still)
        .Curve("Brushes/BrushR", spin, still);
    // The brushes spin and the carriage rolls along the bus and back.
    std::vector<platform::TransformKey> roll = {{0.0f, Vec3{0.0f}},
                                                {1.5f, Vec3{0.0f, 0.0f, 5.0f}},
                                                {4.5f, Vec3{0.0f, 0.0f, -5.0f}},
                                                {6.0f, Vec3{0.0f}}};
    std::vector<platform::TransformKey> turn;
    for (int i = 0; i <= 8; ++i) {
      turn.push_back(
          {0.75f * static_cast<float>(i), Vec3{0.0f, 360.0f * static_cast<float>(i), 0.0f}});
    }
    std::vector<platform::TransformKey> turnBack;
    for (const auto& k : turn) turnBack.push_back({k.time, -k.value});
    c->AddState("Washing", 6.0f, true)
        .Curve("Brushes", move, roll)
        .Curve("Brushes/BrushL", spin, turn)
        .Curve("Brushes/BrushR", spin, turnBack);
    c->defaultState = "Idle";
    c->AddTransition("Idle", "Washing").If(WashManager::kWashingParameter).Duration(0.2f);
    c->AddTransition("Washing", "Idle").IfNot(WashManager::kWashingParameter).Duration(0.3f);
    return c;
  }();
  return controller;
}

platform::ParticleSystem* Spray(const std::string& name, Transform& parent, const Vec3& at,
                                const Vec3& towards) {
  GameObject* go = platform::CreateGameObject(name, &parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(platform::LookRotation(glm::normalize(towards)));
  auto* spray = go->AddComponent<platform::ParticleSystem>();
  spray->playOnAwake = false;
  spray->loop = true;
  spray->emissionRate = 90.0f;
  spray->startSpeed = 6.0f;
  spray->startLifetime = 0.7f;
  spray->startSize = 0.18f;
  spray->shapeAngle = 18.0f;
  spray->shapeRadius = 0.2f;
  spray->gravityModifier = 0.8f;
  spray->startColor = Hex(0xd8eeff, 0.85f);
  spray->endColor = Hex(0xa8d4ff, 0.0f);
  spray->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  return spray;
}

/// One station: a concrete forecourt, a gantry with its brushes and sprays, and a sign to the road.
void BuildWash(const WashBay& bay, int index, Transform& parent) {
  GameObject* root = platform::CreateGameObject("Wash" + std::to_string(index), &parent);
  Transform& t = root->transform();
  // Local +Z the way through, +X away from the road when the bay is on the right.
  t.SetPositionAndRotation(bay.spot.position, platform::LookRotation(bay.through));
  const float out = bay.side;
  auto* volume = root->AddComponent<platform::BoxCollider>();
  volume->isTrigger = true;
  volume->center = Vec3{0.0f, kWashVolume.y * 0.5f, 0.0f};
  volume->size = kWashVolume;
  auto* station = root->AddComponent<WashManager>();

  GameObject* spot = platform::CreateGameObject("Spot", &t);
  spot->transform().SetRotation(bay.spot.rotation);
  station->stopPosition = &spot->transform();

  std::vector<MeshPart> pad(2);
  pad[0].material = CachedMaterial(Hex(0xa7a9ab));
  pad[1].material = CachedMaterial(Hex(0x2f7fd0));
  AppendGroundQuad(pad[0].mesh, Vec3{0.0f, 0.02f, 0.0f}, Vec2{8.0f, 24.0f});
  // A blue lane painted through the bay, and the driveway over the pavement.
  AppendGroundQuad(pad[1].mesh, Vec3{0.0f, 0.03f, 0.0f}, Vec2{3.2f, 18.0f});
  AppendGroundQuad(pad[0].mesh, Vec3{-out * 6.0f, 0.17f, -8.0f}, Vec2{4.2f, 8.0f});
  MakePartsObject("Forecourt", &t, std::move(pad));

  GameObject* gantry = platform::CreateGameObject("Gantry", &t);
  auto frame = CachedMaterial(Hex(0x1f4e8c));
  for (float x : {-3.7f, 3.7f}) {
    MakeBox("Pillar", &gantry->transform(), Vec3{x, 2.5f, 0.0f}, Vec3{0.35f, 5.0f, 0.6f}, frame,
            Collide::Solid);
  }
  MakeBox("Beam", &gantry->transform(), Vec3{0.0f, 5.1f, 0.0f}, Vec3{8.0f, 0.5f, 0.9f}, frame);
  MakeLabel("Title", &gantry->transform(), Vec3{0.0f, 5.1f, -0.47f}, "BUS WASH", Hex(0xffffff),
            0.32f);
  GameObject* brushes = platform::CreateGameObject("Brushes", &gantry->transform());
  auto bristles = CachedMaterial(Hex(0x3aa0ff));
  for (auto [name, x] : {std::pair{"BrushL", -2.3f}, std::pair{"BrushR", 2.3f}}) {
    GameObject* brush = platform::CreateGameObject(name, &brushes->transform());
    brush->transform().SetLocalPosition(Vec3{x, 0.0f, 0.0f});
    MakeCylinder("Bristles", &brush->transform(), Vec3{0.0f, 2.0f, 0.0f}, 0.45f, 3.4f, bristles);
    MakeBox("Stripe", &brush->transform(), Vec3{0.0f, 2.0f, 0.46f}, Vec3{0.12f, 3.4f, 0.04f},
            CachedMaterial(Hex(0xffffff)));
  }
  MakeBox("Rail", &brushes->transform(), Vec3{0.0f, 4.2f, 0.0f}, Vec3{5.2f, 0.2f, 0.3f}, frame);
  auto* washer = gantry->AddComponent<platform::Animator>();
  washer->runtimeAnimatorController = WasherController();
  station->washerAnimator = washer;

  GameObject* sprays = platform::CreateGameObject("Sprays", &t);
  int n = 0;
  for (float z : {-4.0f, 4.0f}) {
    for (float x : {-3.4f, 3.4f}) {
      station->waterSplashes.emplace_back(Spray("Spray" + std::to_string(n++), sprays->transform(),
                                                Vec3{x, 4.3f, z}, Vec3{-x * 0.35f, -1.0f, 0.0f}));
    }
  }

  // The sign by the driveway, read from the road.
  GameObject* sign = platform::CreateGameObject("Sign", &t);
  sign->transform().SetLocalPosition(Vec3{-out * 3.6f, 0.0f, -9.5f});
  sign->transform().SetLocalRotation(platform::Euler(0.0f, out * 90.0f, 0.0f));
  MakeCylinder("Pole", &sign->transform(), Vec3{0.0f, 1.5f, 0.0f}, 0.08f, 3.0f,
               CachedMaterial(Hex(0x6d737b)), Collide::Solid);
  MakeBox("Board", &sign->transform(), Vec3{0.0f, 3.1f, 0.0f}, Vec3{2.4f, 1.1f, 0.08f},
          CachedMaterial(Hex(0x2f7fd0)));
  MakeLabel("Text", &sign->transform(), Vec3{0.0f, 3.3f, -0.05f}, "BUS WASH", Hex(0xffffff), 0.2f);
  MakeLabel("Price", &sign->transform(), Vec3{0.0f, 2.85f, -0.05f}, "100 coins", Hex(0xffe27a),
            0.14f);
}

void Card(GameObject* dialog) {
  ui::Element("Card", dialog, {0, 10}, {720, 300})->AddComponent<platform::Image>()->color =
      Hex(0x14324f, 0.96f);
}

void BuildWashDialogs(GameObject* canvas) {
  // Over the whole canvas, whatever its shape (a phone held upright is far narrower than the
  // design), so its dialogs' shade covers the screen and their cards stay on it.
  GameObject* root = ui::Element("WashUi", canvas, {0, 0}, {0, 0});
  root->GetComponent<platform::RectTransform>()->Stretch();
  auto* manager = root->AddComponent<WashUiManager>();

  GameObject* confirm = ui::Panel("Confirmation", root, Color{0.0f, 0.0f, 0.0f, 0.55f});
  Card(confirm);
  manager->confirmationDialog = confirm;
  manager->confirmationMessageText =
      ui::Label("Question", confirm, {0, 60}, {620, 90}, WashManager::kQuestion, 30);
  manager->yesButton = ui::MakeButton("Yes", confirm, {-120, -60}, {200, 70}, "Yes");
  manager->noButton = ui::MakeButton("No", confirm, {120, -60}, {200, 70}, "No");

  GameObject* message = ui::Panel("Message", root, Color{0.0f, 0.0f, 0.0f, 0.55f});
  Card(message);
  manager->messageDialog = message;
  manager->messageText =
      ui::Label("Text", message, {0, 50}, {620, 90}, WashManager::kNotEnoughCoins, 30);
  manager->messageOkButton = ui::MakeButton("OK", message, {0, -60}, {200, 70}, "OK");
  // Held upright, the buttons are a thumb's press deep (92 units of the canvas 720 wide).
  DeepenButtonsUpright(*confirm, 92.0f);
  DeepenButtonsUpright(*message, 92.0f);
}

}  // namespace

void BuildBusWashes(const CityLayout& city, GameObject* canvas) {
  Transform& parent = platform::CreateGameObject("Washes")->transform();
  const std::vector<WashBay> bays = WashBays(city);
  for (std::size_t i = 0; i < bays.size(); ++i) BuildWash(bays[i], static_cast<int>(i), parent);
  if (canvas) BuildWashDialogs(canvas);
}

}  // namespace game::scenes
