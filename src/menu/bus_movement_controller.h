#pragma once
// The showroom's drive-in: each bus shown slides from the start point to the
// middle point while the showroom camera follows it.
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/camera_blender.h"

namespace game {

class mainMenuController;

class BusMovementController : public platform::Behaviour {
 public:
  /// The showroom models, in the menu's bus order.
  std::vector<platform::Ref<platform::Transform>> buses;
  platform::Ref<platform::Transform> startPoint;
  platform::Ref<platform::VirtualCamera> Camera;
  platform::Ref<platform::Transform> middlePoint;
  /// Units per second.
  float speed = 5.0f;
  platform::Ref<mainMenuController> menuController;

  /// Drives the bus on show in from the start point.
  void SetLocation();
  /// Shows the next bus and drives it in.
  void MoveBusForward();
  /// Shows the previous bus and drives it in.
  void MoveBusBackward();

 private:
  void SetCamera();
  platform::Routine MoveBus(platform::Ref<platform::Transform> bus, platform::Vec3 targetPosition);
  /// The bus on show, or null when the menu's index is outside `buses`.
  [[nodiscard]] platform::Transform* Shown() const;
  void DriveInShown();
};

}  // namespace game
