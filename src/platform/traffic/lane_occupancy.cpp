/*
 * Sorts a step's cars into per-lane lists, which the lookups then read without changing them. The
 * lists hold bare pointers in the order found by Build, so Build must run again once cars move,
 * change lane or are destroyed. A lane number out of range gives null.
 */
#include "platform/traffic/lane_occupancy.h"

#include <algorithm>

#include "platform/traffic/traffic_car.h"

namespace platform {

void LaneOccupancy::Build(const std::vector<TrafficCar*>& cars, std::size_t laneCount) {
  // Emptied before the resize, while the old indexes still apply; clear() keeps each list's
  // capacity for the next build.
  for (std::size_t i : held_) {
    if (i >= lanes_.size()) continue;
    lanes_[i].along.clear();
    lanes_[i].crossing.clear();
  }
  held_.clear();
  lanes_.resize(laneCount);
  for (const TrafficCar* car : cars) {
    if (car->lane < 0 || static_cast<std::size_t>(car->lane) >= laneCount) continue;
    const auto i = static_cast<std::size_t>(car->lane);
    Lane& lane = lanes_[i];
    // Both lists empty means this is the lane's first car, so a lane enters held_ only once.
    if (lane.along.empty() && lane.crossing.empty()) held_.push_back(i);
    (car->inCorner ? lane.crossing : lane.along).push_back(car);
  }
  // Stable, so cars at the same distance keep the order of the car list.
  for (std::size_t i : held_) {
    Lane& lane = lanes_[i];
    if (lane.along.size() < 2) continue;
    std::stable_sort(lane.along.begin(), lane.along.end(),
                     [](const TrafficCar* a, const TrafficCar* b) { return a->along < b->along; });
  }
}

const LaneOccupancy::Lane* LaneOccupancy::LaneAt(int lane) const {
  if (lane < 0 || static_cast<std::size_t>(lane) >= lanes_.size()) return nullptr;
  return &lanes_[static_cast<std::size_t>(lane)];
}

const TrafficCar* LaneOccupancy::NextAlong(int lane, float along) const {
  const Lane* l = LaneAt(lane);
  if (!l) return nullptr;
  // With cars at 5 and 12, asking from 5 gives the one at 12, so a car never finds itself.
  auto it = std::upper_bound(l->along.begin(), l->along.end(), along,
                             [](float at, const TrafficCar* car) { return at < car->along; });
  return it == l->along.end() ? nullptr : *it;
}

const TrafficCar* LaneOccupancy::FirstAlong(int lane, const TrafficCar* self) const {
  const Lane* l = LaneAt(lane);
  if (!l) return nullptr;
  for (const TrafficCar* car : l->along) {
    if (car != self) return car;
  }
  return nullptr;
}

const TrafficCar* LaneOccupancy::LastAlong(int lane) const {
  const Lane* l = LaneAt(lane);
  return l && !l->along.empty() ? l->along.back() : nullptr;
}

const TrafficCar* LaneOccupancy::FirstCrossing(int lane, const TrafficCar* self) const {
  const Lane* l = LaneAt(lane);
  if (!l) return nullptr;
  const TrafficCar* first = nullptr;
  for (const TrafficCar* car : l->crossing) {
    // Crossing cars are unsorted, hence the full search; on a tie the earlier one stays.
    if (car != self && (!first || car->cornerDistance < first->cornerDistance)) first = car;
  }
  return first;
}

}  // namespace platform
