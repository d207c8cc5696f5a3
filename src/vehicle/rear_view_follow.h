#pragma once
// The rear-view camera's place: at the back of the player's vehicle, looking back.
#include "platform/core/platform.h"

namespace game {

/// Keeps its camera at the back of the player's vehicle (the vehicle registry's
/// active one), looking back along the road; the vehicle is spawned after the
/// scene is built and may change, so it is found each frame.
class RearViewFollow : public platform::Behaviour {
 public:
  /// Metres above the vehicle's origin.
  float height = 3.0f;
  /// Degrees the camera looks down.
  float pitchDown = 8.0f;

  void LateUpdate() override;
};

}  // namespace game
