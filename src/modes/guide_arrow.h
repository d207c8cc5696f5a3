#pragma once
// The arrow over the player's vehicle that points the way during a mission: at the
// first of its targets that is shown (the next checkpoint, then the finish), and,
// when it has one, the HUD's minimap route leads there along the roads too.
#include <vector>

#include "platform/core/platform.h"

namespace platform {
class MinimapRoute;
}  // namespace platform

namespace game {

/// Hovers over GameController::playerRef and turns towards the first shown target.
class GuideArrow : public platform::Behaviour {
 public:
  /// In order of preference; the first one shown in the scene is pointed at.
  std::vector<platform::Ref<platform::GameObject>> targets;
  /// Metres above the vehicle's origin.
  float height = 6.0f;
  /// The HUD's route, pointed at the same target; may be empty.
  platform::Ref<platform::MinimapRoute> route;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// The target pointed at now, or null.
  platform::GameObject* CurrentTarget() const;

 private:
  platform::Ref<platform::GameObject> routed_;
};

}  // namespace game
