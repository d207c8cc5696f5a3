#pragma once
// The decorative seated figures inside a player bus.
#include "platform/core/platform.h"

namespace game {

/// Holds the seated-passenger figures: hidden before the first frame, shown by the bus once the
/// cast is known.
class SittingPassengers : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> PassengersSitting;

  void Start() override;
};

}  // namespace game
