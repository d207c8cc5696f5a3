#pragma once
// Drives its object's VehicleController to a target through the vehicle's own
// input (throttle, brake, steering; never by moving it): along the shortest
// route of the road graph on the right-hand lane, slowing for corners, and
// stopping inside the target volume or within `arriveDistance` of the target.
// With no road graph it heads straight for the target.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace platform {

class Collider;
class RoadGraph;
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
};

}  // namespace platform
