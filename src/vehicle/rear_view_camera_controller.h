#pragma once
// The rear-view cameras of a driving scene and their displays.
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// Shows and hides every rear-view camera together; they start hidden.
class RearViewCameraController : public platform::Behaviour {
 public:
  static inline platform::Ref<RearViewCameraController> instance;

  /// The rear-view cameras and their displays.
  std::vector<platform::Ref<platform::GameObject>> allRearCams;

  void Awake() override;
  void Start() override;

  void showRearViewCam();
  void hideRearViewCam();

 private:
  void ShowAll(bool shown);
};

}  // namespace game
