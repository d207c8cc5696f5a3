#pragma once
// Lets the level's road blocks and the city's lanes pass through each other:
// collisions between layers 9 and 13 are switched off for the rest of the run.
#include "platform/core/platform.h"

namespace game {

/// Switches off the collisions of the layer pair 9 and 13 before its first frame.
class DS_RoadStopper : public platform::Behaviour {
 public:
  static constexpr int kFirstLayer = 9;
  static constexpr int kSecondLayer = 13;

  void Start() override;
};

}  // namespace game
