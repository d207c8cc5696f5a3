#include "platform/traffic/traffic_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/body_boxes.h"
#include "platform/traffic/lane_occupancy.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace platform {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// A car that has stood this long (a lane with no way on, a bus parked for
/// good) is put somewhere else so the traffic keeps moving.
constexpr float kGiveUpSeconds = 45.0f;
/// A car that stands this long in front of the player's vehicle, held up by it,
/// is moved on: the bus cannot get by, and the car would wait for it for good.
constexpr float kBlockingSeconds = 3.0f;
/// The player's vehicle counts as standing below this speed, km/h.
constexpr float kPlayerStandingKmh = 3.0f;
/// Added round a car's look ahead before its box is compared with the bodies'
/// boxes: a body the step moved on may stand a little beside the box it had.
constexpr float kBoxSlack = 0.5f;

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }
}  // namespace

void TrafficSystem::Awake() { instance = this; }

void TrafficSystem::OnDestroy() {
  running_ = false;
  junctions_.clear();
}

const RoadGraph& TrafficSystem::Graph() const { return graph ? *graph : RoadGraph::current; }

float TrafficSystem::Margin(int lane) const {
  return std::min(8.0f, Graph().LaneLength(lane) / 3.0f);
}

std::vector<TrafficCar*> TrafficSystem::cars() const {
  std::vector<TrafficCar*> out;
  for (const auto& c : cars_) {
    if (TrafficCar* car = c.get()) out.push_back(car);
  }
  return out;
}

Routine TrafficSystem::activateTraffic() {
  Ref<TrafficSystem> self = this;
  if (Graph().empty()) {
    Log::Warning("TrafficSystem: the scene has no road graph, so there is no traffic");
    co_return;
  }
  running_ = true;
  float interval = carCount > 0 ? spawnDuration / static_cast<float>(carCount) : 0.0f;
  int tries = 0;
  while (self && self->running_ && static_cast<int>(self->cars().size()) < self->carCount &&
         tries < self->carCount * 20) {
    ++tries;
    self->SpawnCar();
    co_await Wait{interval};
  }
}

void TrafficSystem::StartTraffic() { StartRoutine(activateTraffic()); }

void TrafficSystem::StopTraffic() {
  running_ = false;
  for (TrafficCar* car : cars()) Destroy(&car->gameObject());
  cars_.clear();
  junctions_.clear();
}

bool TrafficSystem::FindFreeSpot(int& lane, float& along) {
  const RoadGraph& g = Graph();
  int lanes = static_cast<int>(g.lanes().size());
  if (lanes == 0) return false;
  VehicleController* player = VehicleRegistry::activePlayerVehicle.get();
  float len = carSize.z;
  for (int attempt = 0; attempt < 40; ++attempt) {
    int l = Random::Range(0, lanes - 1);
    if (!g.LaneOpen(l)) continue;
    float length = g.LaneLength(l);
    float r = Margin(l);
    if (length < 2.0f * (r + len)) continue;
    float a = Random::Range(r + len, length - r - len);
    Vec3 p = g.PointOnLane(l, a);
    if (player && glm::length(Flat(player->transform().position() - p)) < minPlayerDistance)
      continue;
    bool crowded = false;
    for (TrafficCar* other : cars()) {
      if (glm::length(Flat(other->transform().position() - p)) < spawnClearance) crowded = true;
    }
    if (crowded) continue;
    for (Collider* c : Physics::OverlapSphere(p + Vec3(0.0f, 1.0f, 0.0f), spawnClearance * 0.5f)) {
      if (c->attachedRigidbody() && !c->gameObject().GetComponentInParent<TrafficCar>()) {
        crowded = true;
      }
    }
    if (crowded) continue;
    lane = l;
    along = a;
    return true;
  }
  return false;
}

bool TrafficSystem::SpawnCar() {
  int lane = -1;
  float along = 0.0f;
  if (!FindFreeSpot(lane, along)) return false;
  ++spawned_;
  GameObject* car = CreateGameObject("TrafficCar " + std::to_string(spawned_), &transform());
  car->tag = "TrafficCar";
  car->layer = Layers::Traffic;
  auto* solid = car->AddComponent<BoxCollider>();
  solid->size = carSize;
  solid->center = Vec3(0.0f, carSize.y * 0.5f, 0.0f);
  auto* volume = car->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = carSize + Vec3(0.4f, 0.2f, 0.8f);
  volume->center = solid->center;
  auto* rb = car->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  CreateGameObject("Body", &car->transform());
  auto* state = car->AddComponent<TrafficCar>();
  state->body = rb;
  Place(*state, lane, along);
  cars_.push_back(state);
  if (onCarCreated) onCarCreated(*car);
  return true;
}

bool TrafficSystem::Place(TrafficCar& car, int lane, float along) {
  Release(car);
  car.lane = lane;
  car.along = along;
  car.inCorner = false;
  car.cornerDistance = 0.0f;
  car.speed = 0.0f;
  car.waited = 0.0f;
  car.blocking = 0.0f;
  ChooseNext(car);
  const RoadGraph& g = Graph();
  Transform& t = car.transform();
  t.SetPositionAndRotation(g.PointOnLane(lane, along), g.LaneRotation(lane));
  car.placed = t.position();
  return true;
}

void TrafficSystem::ChooseNext(TrafficCar& car) {
  std::vector<int> next = Graph().NextLanes(car.lane);
  car.nextLane =
      next.empty()
          ? -1
          : next[static_cast<std::size_t>(Random::Range(0, static_cast<int>(next.size()) - 1))];
}

void TrafficSystem::Release(TrafficCar& car) {
  if (car.heldNode >= 0) {
    auto it = junctions_.find(car.heldNode);
    if (it != junctions_.end()) std::erase(it->second, &car);
  }
  car.heldNode = -1;
  car.heldFrom = -1;
  car.heldTo = -1;
}

void TrafficSystem::Respawn(TrafficCar& car) {
  int lane = -1;
  float along = 0.0f;
  Release(car);
  if (car.lane >= 0) ++respawns_;  // not again for a car still waiting for a free spot
  if (FindFreeSpot(lane, along)) {
    Place(car, lane, along);
  } else {
    // Nowhere free right now: park it out of the way and try again next step.
    car.transform().SetPosition(Vec3(0.0f, -100.0f, 0.0f));
    car.placed = car.transform().position();
    car.lane = -1;
  }
}

void TrafficSystem::CornerControls(int a, int b, Vec3& p0, Vec3& p1, Vec3& p2) const {
  const RoadGraph& g = Graph();
  p0 = g.PointOnLane(a, g.LaneLength(a) - Margin(a));
  p2 = g.PointOnLane(b, Margin(b));
  Vec3 da = g.LaneDirection(a);
  Vec3 db = g.LaneDirection(b);
  p1 = (p0 + p2) * 0.5f;
  float denom = Cross2(da, db);
  if (std::abs(denom) > 0.1f) {
    p1 = p0 + da * (Cross2(p2 - p0, db) / denom);  // where the two lanes' lines cross
  } else if (glm::dot(da, db) < 0.0f) {
    p1 = g.LaneEnd(a) + da * Margin(a);  // round the dead end
  }
}

float TrafficSystem::CornerLength(int a, int b) const {
  // Asked a few times per car and step: a lane's few corners are kept with the lane.
  if (a >= 0 && static_cast<std::size_t>(a) >= cornerLengths_.size()) {
    cornerLengths_.resize(static_cast<std::size_t>(a) + 1);
  }
  std::vector<std::pair<int, float>>* corners =
      a >= 0 ? &cornerLengths_[static_cast<std::size_t>(a)] : nullptr;
  if (corners) {
    for (const auto& [next, known] : *corners) {
      if (next == b) return known;
    }
  }
  Vec3 p0, p1, p2;
  CornerControls(a, b, p0, p1, p2);
  constexpr int kSteps = 10;
  float length = 0.0f;
  Vec3 prev = p0;
  for (int i = 1; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    Vec3 p = p0 * (1 - t) * (1 - t) + p1 * 2.0f * t * (1 - t) + p2 * t * t;
    length += glm::length(p - prev);
    prev = p;
  }
  length = std::max(length, 0.1f);
  if (corners) corners->emplace_back(b, length);
  return length;
}

Vec3 TrafficSystem::CornerPoint(int a, int b, float distance, Vec3* tangent) const {
  Vec3 p0, p1, p2;
  CornerControls(a, b, p0, p1, p2);
  float t = std::clamp(distance / CornerLength(a, b), 0.0f, 1.0f);
  if (tangent) {
    Vec3 d = (p1 - p0) * (2.0f * (1 - t)) + (p2 - p1) * (2.0f * t);
    *tangent = glm::length(d) > 1e-5f ? glm::normalize(d) : Graph().LaneDirection(a);
  }
  return p0 * (1 - t) * (1 - t) + p1 * 2.0f * t * (1 - t) + p2 * t * t;
}

namespace {
/// A car's rectangle on the road, a little padded.
struct Footprint {
  std::array<Vec3, 4> corners;
  Vec3 axes[2];
};

Footprint FootprintAt(const Vec3& p, const Vec3& dir, const Vec3& size, float pad) {
  Vec3 f = glm::normalize(Flat(dir));
  Vec3 r{f.z, 0.0f, -f.x};
  Vec3 hr = r * (size.x * 0.5f + pad);
  Vec3 hf = f * (size.z * 0.5f + pad);
  Vec3 c = Flat(p);
  return {{c + hr + hf, c + hr - hf, c - hr + hf, c - hr - hf}, {r, f}};
}

bool Touch(const Footprint& a, const Footprint& b) {
  for (const Footprint* owner : {&a, &b}) {
    for (const Vec3& axis : owner->axes) {
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (const Vec3& p : a.corners) {
        amin = std::min(amin, glm::dot(p, axis));
        amax = std::max(amax, glm::dot(p, axis));
      }
      for (const Vec3& p : b.corners) {
        bmin = std::min(bmin, glm::dot(p, axis));
        bmax = std::max(bmax, glm::dot(p, axis));
      }
      if (amax < bmin || bmax < amin) return false;
    }
  }
  return true;
}
}  // namespace

bool TrafficSystem::Conflict(int lane, int next, int otherLane, int otherNext) {
  if (next == otherNext) return true;  // both into the same lane
  std::array<int, 4> key{lane, next, otherLane, otherNext};
  auto it = conflicts_.find(key);
  if (it != conflicts_.end()) return it->second;
  // Sweep both cars through their ways; any two poses that touch is a conflict.
  constexpr int kSamples = 9;
  std::vector<Footprint> mine;
  std::vector<Footprint> theirs;
  float la = CornerLength(lane, next);
  float lb = CornerLength(otherLane, otherNext);
  for (int i = 0; i <= kSamples; ++i) {
    float t = static_cast<float>(i) / kSamples;
    Vec3 d;
    Vec3 p = CornerPoint(lane, next, t * la, &d);
    mine.push_back(FootprintAt(p, d, carSize, 0.3f));
    p = CornerPoint(otherLane, otherNext, t * lb, &d);
    theirs.push_back(FootprintAt(p, d, carSize, 0.3f));
  }
  bool clash = false;
  for (const Footprint& a : mine) {
    for (const Footprint& b : theirs) clash = clash || Touch(a, b);
  }
  conflicts_[key] = clash;
  conflicts_[{otherLane, otherNext, lane, next}] = clash;
  return clash;
}

bool TrafficSystem::WantsJunction(const TrafficCar& car) const {
  if (car.inCorner || car.heldNode >= 0 || car.nextLane < 0 || car.lane < 0) return false;
  if (mayEnterJunction && !mayEnterJunction(car.lane, car.nextLane)) return false;
  const RoadGraph& g = Graph();
  // Ask only when about to reach it, so far-off cars don't block the crossing.
  float toStop = g.LaneLength(car.lane) - Margin(car.lane) - car.along;
  if (toStop > car.speed * car.speed / (2.0f * braking) + 6.0f) return false;
  float room = Margin(car.nextLane) + carSize.z + minGap + 1.0f;
  // Only the first car of a lane may take the junction.
  const TrafficCar* last = occupancy_.LastAlong(car.lane);
  if (last && last->along > car.along) return false;
  // And only when the lane beyond has room for it.
  const TrafficCar* first = occupancy_.FirstAlong(car.nextLane, &car);
  return !(first && first->along < room);
}

void TrafficSystem::GrantJunctions(const std::vector<TrafficCar*>& all) {
  const RoadGraph& g = Graph();
  struct Ask {
    TrafficCar* car;
    int node;
    std::size_t order;
  };
  std::vector<Ask> asks;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (WantsJunction(*all[i])) {
      asks.push_back({all[i], g.lanes()[static_cast<std::size_t>(all[i]->lane)].to, i});
    }
  }
  std::sort(asks.begin(), asks.end(), [](const Ask& a, const Ask& b) {
    if (a.node != b.node) return a.node < b.node;
    if (a.car->waited != b.car->waited) return a.car->waited > b.car->waited;
    return a.order < b.order;
  });
  std::vector<const TrafficCar*> denied;
  int node = -1;
  for (const Ask& ask : asks) {
    if (ask.node != node) {
      node = ask.node;
      denied.clear();
    }
    TrafficCar& car = *ask.car;
    std::vector<TrafficCar*>& holders = junctions_[node];
    bool clash = false;
    for (const TrafficCar* h : holders) {
      clash = clash || Conflict(car.lane, car.nextLane, h->heldFrom, h->heldTo);
    }
    // Nobody overtakes a car that has waited longer and would be in its way.
    for (const TrafficCar* d : denied) {
      clash = clash || Conflict(car.lane, car.nextLane, d->lane, d->nextLane);
    }
    if (clash) {
      denied.push_back(&car);
      continue;
    }
    holders.push_back(&car);
    car.heldNode = node;
    car.heldFrom = car.lane;
    car.heldTo = car.nextLane;
  }
}

float TrafficSystem::GapAhead(const TrafficCar& car) const {
  const RoadGraph& g = Graph();
  float len = carSize.z;
  float best = kInfinity;
  auto consider = [&](float centres) { best = std::min(best, centres - len - minGap); };
  float toStop = g.LaneLength(car.lane) - Margin(car.lane) - car.along;
  float corner = car.nextLane >= 0 ? CornerLength(car.lane, car.nextLane) : 0.0f;
  if (!car.inCorner) {
    if (const TrafficCar* ahead = occupancy_.NextAlong(car.lane, car.along)) {
      consider(ahead->along - car.along);
    }
    if (const TrafficCar* crossing = occupancy_.FirstCrossing(car.lane, &car)) {
      consider(toStop + crossing->cornerDistance);
    }
    if (car.nextLane >= 0) {
      // On a lane that leads back into itself, the cars ahead were counted above.
      const TrafficCar* beyond = occupancy_.FirstAlong(car.nextLane, &car);
      if (beyond && (car.nextLane != car.lane || beyond->along <= car.along)) {
        consider(toStop + corner + beyond->along - Margin(beyond->lane));
      }
    }
  } else {
    if (const TrafficCar* o = occupancy_.FirstAlong(car.nextLane, &car)) {
      float lane = o->along - Margin(o->lane);
      consider(corner - car.cornerDistance + lane);
    }
    if (const TrafficCar* o = occupancy_.FirstCrossing(car.nextLane, &car)) {
      float lane = g.LaneLength(o->lane) - 2.0f * Margin(o->lane) + o->cornerDistance;
      consider(corner - car.cornerDistance + lane);
    }
  }
  return best;
}

float TrafficSystem::GapToBodies(const TrafficCar& car, const Vec3& pos,
                                 const Rigidbody** body) const {
  Quat rotation = car.transform().rotation();
  Vec3 fwd = rotation * kForward;
  float half = carSize.z * 0.5f;
  Vec3 centre = pos + fwd * (half + lookAhead * 0.5f) + Vec3(0.0f, carSize.y * 0.5f + 0.3f, 0.0f);
  Vec3 extents(carSize.x * 0.45f, carSize.y * 0.5f, lookAhead * 0.5f);
  int mask = LayerMask::kDefaultRaycastLayers & ~LayerMask::Bit(Layers::Traffic);
  float best = kInfinity;
  PhysicsWorld& world = *physics_;
  if (!bodyBoxesBuilt_) {
    // Nothing moves between the cars' looks, so the boxes gathered at the
    // first look of the step say for every look whether it could meet a body at all.
    bodyBoxes_.Build(world, mask);
    bodyBoxesBuilt_ = true;
  }
  if (!bodyBoxes_.AnyOverlap(centre, extents, rotation, kBoxSlack)) return best;
  // Statics are kerbs and walls: left out before the road's shapes are tested.
  std::vector<Collider*> found =
      world.OverlapBox(centre, extents, rotation, mask, QueryTriggerInteraction::Ignore, true);
  // A body's parts come one after another: whether it is a car is asked once for them.
  const Rigidbody* lastBody = nullptr;
  bool lastIsCar = false;
  for (Collider* c : found) {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb) continue;
    if (rb != lastBody) {
      lastBody = rb;
      lastIsCar = rb->gameObject().GetComponent<TrafficCar>() != nullptr;
    }
    if (lastIsCar) continue;
    Vec3 p = c->ClosestPoint(pos + Vec3(0.0f, carSize.y * 0.5f, 0.0f));
    float gap = glm::dot(p - pos, fwd) - half - minGap;
    if (gap < best) {
      best = gap;
      if (body) *body = rb;
    }
  }
  return best;
}

bool TrafficSystem::InPlayersWay(const TrafficCar& car, const Rigidbody* holdingUp) const {
  VehicleController* player = VehicleRegistry::activePlayerVehicle.get();
  if (!player || !holdingUp || player->speed() > kPlayerStandingKmh) return false;
  if (holdingUp->gameObject().GetComponentInParent<VehicleController>() != player) return false;
  // Behind the bus the car waits as long as the bus stands (at a stop, say);
  // ahead of it, it is what the bus has run up against.
  const Transform& bus = player->transform();
  return glm::dot(Flat(car.transform().position() - bus.position()), Flat(bus.forward())) > 0.0f;
}

void TrafficSystem::Advance(TrafficCar& car, float distance) {
  const RoadGraph& g = Graph();
  while (distance > 1e-6f) {
    if (!car.inCorner) {
      float stop = g.LaneLength(car.lane) - Margin(car.lane);
      int node = g.lanes()[static_cast<std::size_t>(car.lane)].to;
      if (car.along + distance < stop || car.heldNode != node || car.nextLane < 0) {
        car.along = std::min(car.along + distance, stop);
        break;
      }
      distance -= stop - car.along;
      car.along = stop;
      car.inCorner = true;
      car.cornerDistance = 0.0f;
    } else {
      float length = CornerLength(car.lane, car.nextLane);
      if (car.cornerDistance + distance < length) {
        car.cornerDistance += distance;
        break;
      }
      distance -= length - car.cornerDistance;
      car.inCorner = false;
      car.lane = car.nextLane;
      car.along = Margin(car.lane);
      ChooseNext(car);
    }
  }
  // The junction is free once the car is clear of it on the lane beyond.
  if (car.heldNode >= 0 && !car.inCorner &&
      g.lanes()[static_cast<std::size_t>(car.lane)].from == car.heldNode &&
      car.along >= Margin(car.lane) + carSize.z) {
    Release(car);
  }
}

void TrafficSystem::Pose(TrafficCar& car) {
  const RoadGraph& g = Graph();
  Vec3 p;
  Quat rotation;
  if (car.inCorner) {
    Vec3 dir;
    p = CornerPoint(car.lane, car.nextLane, car.cornerDistance, &dir);
    rotation = LookRotation(dir);
  } else {
    // Along a lane the heading is the lane's own, worked out once with the graph.
    p = g.PointOnLane(car.lane, car.along);
    rotation = g.LaneRotation(car.lane);
  }
  Rigidbody* rb = car.body.get();
  if (!rb) rb = car.GetComponent<Rigidbody>();
  Transform& t = car.transform();
  if (rb) {
    // A write that would leave the local pose as it is changes nothing the
    // physics sees (it compares the poses themselves), so it is left out.
    const TrafficCar::Posed& last = car.posed;
    const Transform* parent = t.parent();
    const bool sameParent =
        last.set && last.parent == parent && (!parent || parent->poseStamp() == last.parentStamp);
    if (!(sameParent && SameBits(p, last.position) &&
          SameBits(t.localPosition(), last.localPosition))) {
      rb->MovePosition(p);
    }
    if (!(sameParent && SameBits(rotation, last.rotation) &&
          SameBits(t.localRotation(), last.localRotation))) {
      rb->MoveRotation(rotation);
    }
    car.posed = {true,
                 p,
                 rotation,
                 t.localPosition(),
                 t.localRotation(),
                 parent,
                 parent ? parent->poseStamp() : 0u};
  } else {
    t.SetPositionAndRotation(p, rotation);
  }
  car.placed = t.position();
}

void TrafficSystem::FixedUpdate() {
  std::erase_if(cars_, [](const Ref<TrafficCar>& c) { return !c; });
  const RoadGraph& g = Graph();
  if (g.empty()) return;
  float dt = Time::fixedDeltaTime;
  std::vector<TrafficCar*> all = cars();
  // Where each car stands for this step's looks (nothing moves them before those).
  std::vector<Vec3> positions(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    TrafficCar* car = all[i];
    positions[i] = car->transform().position();
    if (car->lane < 0 || car->lane >= static_cast<int>(g.lanes().size()) ||
        glm::length(positions[i] - car->placed) > respawnDistance || car->waited > kGiveUpSeconds ||
        car->blocking > kBlockingSeconds) {
      Respawn(*car);
      positions[i] = car->transform().position();
    }
  }
  occupancy_.Build(all, g.lanes().size());
  physics_ = &Engine::Get().GetSystem<PhysicsWorld>();  // once for all the cars' looks
  bodyBoxesBuilt_ = false;
  GrantJunctions(all);
  // Kept from step to step, so a step allocates nothing for them.
  std::vector<float>& speeds = speeds_;
  std::vector<const Rigidbody*>& holdingUp = holdingUp_;
  speeds.assign(all.size(), 0.0f);
  holdingUp.assign(all.size(), nullptr);
  for (std::size_t i = 0; i < all.size(); ++i) {
    TrafficCar& car = *all[i];
    if (car.lane < 0) continue;
    const RoadLane& lane = g.lanes()[static_cast<std::size_t>(car.lane)];
    float limit = std::min(cruiseSpeed, lane.speedLimit) / 3.6f;
    float bodies = GapToBodies(car, positions[i], &holdingUp[i]);
    float lanes = GapAhead(car);
    if (lanes <= bodies) holdingUp[i] = nullptr;  // held up by the traffic, not by a body
    float free = std::min(lanes, bodies);
    if (!car.inCorner && car.heldNode != lane.to) {
      free = std::min(free, g.LaneLength(car.lane) - Margin(car.lane) - car.along);
    }
    free = std::max(0.0f, free);
    float safe = std::sqrt(2.0f * braking * free);
    float want = std::min(limit, safe);
    float v = car.speed < want ? std::min(want, car.speed + acceleration * dt)
                               : std::max(want, car.speed - braking * 2.0f * dt);
    // Whatever the braking says, never close more than the free road.
    speeds[i] = std::clamp(v, 0.0f, free / dt);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    TrafficCar& car = *all[i];
    if (car.lane < 0) continue;
    car.speed = speeds[i];
    car.waited = car.speed < 0.1f ? car.waited + dt : 0.0f;
    bool blocking = car.speed < 0.1f && InPlayersWay(car, holdingUp[i]);
    car.blocking = blocking ? car.blocking + dt : 0.0f;
    Advance(car, car.speed * dt);
    Pose(car);
  }
}

}  // namespace platform
