#pragma once
// Keeps a pedestrian at the kerb until the road is clear: before stepping onto
// a crossing it waits while the player's vehicle is near enough to reach the
// crossing before they are over, or a traffic car is close to it.
#include <vector>

#include "platform/core/platform.h"
#include "world/pedestrian.h"

namespace game {

/// Holds a Pedestrian at the kerb of each crossing of its loop until the way is clear.
class PedestrianCrossing : public platform::Behaviour {
 public:
  /// One crossing of the loop: the kerb waypoint, the waypoint across the road, and its middle.
  struct Crossing {
    int kerb = 0;
    int across = 0;
    platform::Vec3 middle{0.0f};
  };

  platform::Ref<Pedestrian> pedestrian;
  std::vector<Crossing> crossings;
  /// No crossing while the player's vehicle is closer than this, nor a traffic car this close.
  float playerClearance = 90.0f;
  float trafficClearance = 20.0f;
  /// How near the kerb waypoint counts as standing at the kerb.
  float kerbReach = 0.35f;

  void Update() override;

  /// True while it keeps the pedestrian waiting.
  bool waiting() const { return holding_; }

 private:
  bool AtKerb(const Pedestrian& p, const Crossing& c) const;
  bool RoadClear(const platform::Vec3& middle) const;

  bool holding_ = false;
};

}  // namespace game
