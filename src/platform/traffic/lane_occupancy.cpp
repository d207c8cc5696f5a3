#include "platform/traffic/lane_occupancy.h"

#include <algorithm>

#include "platform/traffic/traffic_car.h"

namespace platform {

void LaneOccupancy::Build(const std::vector<TrafficCar*>& cars, std::size_t laneCount) {
  lanes_.resize(laneCount);
  for (Lane& lane : lanes_) {
    lane.along.clear();
    lane.crossing.clear();
  }
  for (const TrafficCar* car : cars) {
    if (car->lane < 0 || static_cast<std::size_t>(car->lane) >= laneCount) continue;
    Lane& lane = lanes_[static_cast<std::size_t>(car->lane)];
    (car->inCorner ? lane.crossing : lane.along).push_back(car);
  }
  // Stable, so cars at the same distance keep the order of the car list.
  for (Lane& lane : lanes_) {
    if (lane.along.size() < 2) continue;  // most lanes hold no car or one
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
    if (car != self && (!first || car->cornerDistance < first->cornerDistance)) first = car;
  }
  return first;
}

}  // namespace platform
