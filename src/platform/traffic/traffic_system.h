#pragma once
// The city's traffic: cars that follow the lanes of the road graph, take a
// random way at every junction, keep their distance, stop behind other cars,
// the player's bus and anything else with a body, and come back onto a free
// lane when the game moves them off the road (a car that was hit is thrown to
// (0, 2, 0)).
//
// A car takes a junction only when the lane beyond has room and no car already
// crossing has a way through that would touch its own; the car that has waited
// longest goes first. So the traffic never locks itself up or starves a street.
//
// The player's bus goes first: a car waits behind the bus for as long as it
// stands, but a car that the bus has run up against (one the bus swung into on
// the other lane, or one stopped ahead of it) and that only stands because the
// bus is in its way is moved on after a few seconds, so the two never wait for
// each other.
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/traffic/body_boxes.h"
#include "platform/traffic/lane_occupancy.h"

namespace platform {

class GameObject;
class PhysicsWorld;
class RoadGraph;
class Rigidbody;
class TrafficCar;

class TrafficSystem : public Behaviour {
 public:
  static inline Ref<TrafficSystem> instance;

  int carCount = 20;
  /// The activation brings the cars in over this many seconds.
  float spawnDuration = 3.0f;
  /// No car appears closer than this to the player's vehicle.
  float minPlayerDistance = 40.0f;
  /// Free road needed around a new car, metres.
  float spawnClearance = 15.0f;
  float cruiseSpeed = 40.0f;  ///< km/h, never above the lane's limit
  float acceleration = 2.0f;  ///< m/s²
  float braking = 6.0f;       ///< m/s²
  /// Bumper-to-bumper distance kept when stopped, metres.
  float minGap = 2.5f;
  float lookAhead = 30.0f;
  /// A car moved this far from where the traffic put it goes back onto the road.
  float respawnDistance = 1.0f;
  Vec3 carSize{1.9f, 1.5f, 4.4f};
  /// The graph to drive on; null means RoadGraph::current.
  const RoadGraph* graph = nullptr;
  /// Called on every new car, for the scene to dress its "Body".
  std::function<void(GameObject& car)> onCarCreated;
  /// Whether a car at the end of `lane` may cross into `nextLane` now (the
  /// scene wires its traffic lights here); empty lets every car go. A car
  /// already crossing carries on.
  std::function<bool(int lane, int nextLane)> mayEnterJunction;

  /// Brings the cars in one by one over `spawnDuration`; a routine, so that the
  /// caller may host it (StartRoutine(TrafficSystem::instance->activateTraffic())).
  Routine activateTraffic();
  /// Runs activateTraffic on this component.
  void StartTraffic();
  /// Takes every car off the road.
  void StopTraffic();
  bool running() const { return running_; }
  std::vector<TrafficCar*> cars() const;
  /// Cars put back on the road after being moved off it.
  int respawns() const { return respawns_; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  const RoadGraph& Graph() const;
  float Margin(int lane) const;
  bool SpawnCar();
  bool FindFreeSpot(int& lane, float& along);
  bool Place(TrafficCar& car, int lane, float along);
  void ChooseNext(TrafficCar& car);
  void Respawn(TrafficCar& car);
  void Release(TrafficCar& car);
  bool WantsJunction(const TrafficCar& car) const;
  void GrantJunctions(const std::vector<TrafficCar*>& all);
  bool Conflict(int lane, int next, int otherLane, int otherNext);
  float GapAhead(const TrafficCar& car) const;
  /// Free road before the nearest body ahead of the car standing at `pos`;
  /// `body` (optional) gets that body.
  float GapToBodies(const TrafficCar& car, const Vec3& pos, const Rigidbody** body = nullptr) const;
  bool InPlayersWay(const TrafficCar& car, const Rigidbody* holdingUp) const;
  void Advance(TrafficCar& car, float distance);
  void Pose(TrafficCar& car);
  void CornerControls(int lane, int next, Vec3& p0, Vec3& p1, Vec3& p2) const;
  Vec3 CornerPoint(int lane, int next, float distance, Vec3* tangent) const;
  float CornerLength(int lane, int next) const;

  std::vector<Ref<TrafficCar>> cars_;
  // Where the cars are this step, for the gap and junction questions.
  LaneOccupancy occupancy_;
  // The bodies a look ahead may meet, gathered at the step's first look.
  mutable BodyBoxes bodyBoxes_;
  mutable bool bodyBoxesBuilt_ = false;
  PhysicsWorld* physics_ = nullptr;  // this step's world
  // By car, this step: the speed it will drive at and the body holding it up.
  std::vector<float> speeds_;
  std::vector<const Rigidbody*> holdingUp_;
  std::map<int, std::vector<TrafficCar*>> junctions_;  // node id -> the cars crossing it
  std::map<std::array<int, 4>, bool> conflicts_;
  // By the lane a car comes from: the lanes it may turn into and the corner's length.
  mutable std::vector<std::vector<std::pair<int, float>>> cornerLengths_;
  bool running_ = false;
  int spawned_ = 0;
  int respawns_ = 0;
};

}  // namespace platform
