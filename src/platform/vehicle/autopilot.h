#pragma once
// Drives its object's VehicleController to a target through the vehicle's own
// input (throttle, brake, steering; never by moving it): along the shortest
// route of the road graph on the right-hand lane, slowing for corners, and
// stopping inside the target volume or within `arriveDistance` of the target.
// With no road graph it heads straight for the target.
//
// It keeps the rules of the road the graph carries, as a careful learner
// would: no closed lane or banned turn on its route, a full stop at each stop
// line for the time asked, no crossing a light unless it is green and stays so
// until the vehicle is in, under each speed limit, round an obstacle on the
// other lane, and waiting while someone tagged in `yieldTo` is in its way. It
// asks for the indicator before each turn of its route and cancels it after.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/vehicle/road_graph.h"

namespace platform {

class Collider;
class VehicleController;

class Autopilot : public Behaviour {
 public:
  float cruiseSpeed = 35.0f;  ///< km/h
  /// Sideways pull allowed in bends (m/s²); sets the speed through a corner.
  float lateralAcceleration = 1.5f;
  /// km/h: never slower than this through a bend.
  float cornerSpeed = 8.0f;
  float arriveDistance = 2.0f;
  /// Corners of the route are driven as arcs of this radius (metres).
  float cornerRadius = 12.0f;
  float braking = 1.4f;  ///< m/s², planned deceleration
  /// The graph to route on; null means RoadGraph::current.
  const RoadGraph* graph = nullptr;

  enum class Indicator { None, Left, Right };
  /// Asked to show `Indicator` (the vehicle's own lights are the game's): before each
  /// turn and each swing round an obstacle, None after. Only changes are asked.
  std::function<void(Indicator)> onIndicate;
  /// Metres before a turn at which the indicator goes on.
  float indicateDistance = 50.0f;
  /// Tags of what the vehicle waits for while it stands in the way (people crossing).
  std::vector<std::string> yieldTo;
  /// km/h when coming up to a traffic light and going round an obstacle.
  float signalApproachSpeed = 25.0f;
  float keepOutSpeed = 18.0f;

  bool arrived = false;
  bool failed = false;
  /// Game seconds since Drive.
  float elapsed = 0.0f;
  EventList onArrived;
  EventList onFailed;

  /// Plans a route from where the vehicle is and starts driving. `volume` (optional)
  /// is the target's trigger volume: stopping anywhere inside it counts.
  void Drive(Transform& target, float timeoutSeconds, Collider* volume = nullptr);
  /// Gives the vehicle back to its usual input.
  void Stop();
  bool active() const { return active_; }
  const std::vector<Vec3>& path() const { return path_; }
  /// Metres left along the path.
  float remaining() const { return remaining_; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool InsideTarget(const Vec3& p) const;
  void Track(const Vec3& p);
  Vec3 PointAhead(float metres) const;
  float SpeedTarget() const;

  /// A rule of the road on this route: where the vehicle's path enters and leaves it.
  struct RuleOnPath {
    RoadRule rule;
    float enter = 0.0f;
    float exit = 0.0f;
    float stood = 0.0f;  ///< Stop: seconds stood still inside
    bool done = false;
  };
  /// The indicator wanted while the vehicle is between `from` and `to` metres of its path.
  struct Indication {
    float from = 0.0f;
    float to = 0.0f;
    Indicator side = Indicator::None;
  };
  void MeasureVehicle();
  void Measure();
  Vec3 PointAt(float distance) const;
  void GoRoundKeepOuts(const std::vector<RoadRule>& keepOuts);
  void FindRulesOnPath(const std::vector<RoadRule>& all);
  void FindTurns();
  void UpdateRules(float speed, float dt);
  float RuleSpeed(float speed) const;
  float PeopleAheadSpeed() const;
  void UpdateIndicator();
  void Indicate(Indicator side);

  Ref<VehicleController> vehicle_;
  Ref<Transform> target_;
  Ref<Collider> volume_;
  float timeout_ = 0.0f;
  bool active_ = false;
  std::vector<Vec3> path_;
  std::vector<float> along_;  // path distance at each point
  std::size_t segment_ = 0;
  float progress_ = 0.0f;
  float remaining_ = 0.0f;
  std::vector<RuleOnPath> rules_;
  std::vector<Indication> indications_;
  Indicator indicated_ = Indicator::None;
  /// From the vehicle's origin to its front bumper, and half its width, metres.
  float front_ = 2.0f;
  float halfWidth_ = 1.0f;
};

}  // namespace platform
