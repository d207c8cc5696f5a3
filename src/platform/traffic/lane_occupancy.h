#pragma once
// Which traffic cars are on which lane, built once a step so that a car finds
// the car ahead of it, and a junction the cars around it, without searching
// every car. On a lane, the cars driving along it sorted by distance; beside
// them, the cars crossing the junction at its end.
#include <cstddef>
#include <vector>

namespace platform {

class TrafficCar;

class LaneOccupancy {
 public:
  /// Indexes `cars` (those off the graph are left out) over `laneCount` lanes.
  void Build(const std::vector<TrafficCar*>& cars, std::size_t laneCount);

  /// The nearest car driving along `lane` strictly beyond `along`, or null.
  [[nodiscard]] const TrafficCar* NextAlong(int lane, float along) const;
  /// The car driving along `lane` nearest its start, `self` left out, or null.
  [[nodiscard]] const TrafficCar* FirstAlong(int lane, const TrafficCar* self) const;
  /// The car driving along `lane` furthest along it, or null.
  [[nodiscard]] const TrafficCar* LastAlong(int lane) const;
  /// The car crossing the junction at the end of `lane` least far into it, `self` left out.
  [[nodiscard]] const TrafficCar* FirstCrossing(int lane, const TrafficCar* self) const;

 private:
  struct Lane {
    std::vector<const TrafficCar*> along;     // by distance along the lane
    std::vector<const TrafficCar*> crossing;  // in the corner after the lane
  };
  [[nodiscard]] const Lane* LaneAt(int lane) const;

  std::vector<Lane> lanes_;
  // The lanes holding a car since the last build: only those are emptied and
  // sorted, so a step costs the cars, not the city's lanes.
  std::vector<std::size_t> held_;
};

}  // namespace platform
