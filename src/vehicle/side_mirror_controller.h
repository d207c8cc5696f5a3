#pragma once
// The side-mirror buttons of the driving-school HUD: each shows or hides its
// mirror view and the bus's own mirror, on devices with memory to spare.
#include <functional>

#include "platform/core/platform.h"
#include "platform/present/color.h"
#include "platform/present/ui/ui_image.h"

namespace game {

/// Toggles the left and right mirror views; inert on devices of 3072 MB or less.
class SideMirrorController : public platform::Behaviour {
 public:
  /// Mirrors need more memory than this, in megabytes.
  static constexpr int kMirrorMemoryMB = 3072;

  static inline platform::Ref<SideMirrorController> instance;

  /// The mirror views (shown = mirror on).
  platform::Ref<platform::GameObject> rightMirror;
  platform::Ref<platform::GameObject> leftMirror;
  platform::Color pressColor{1.0f, 0.922f, 0.016f, 1.0f};
  bool isRightMirror = false;
  bool isLeftMirror = false;
  int _deviceMemory = 0;

  /// The bus's own mirror object on that side (true: right), held by the bus's
  /// driving-school lights; the scene wires it, since the bus is made later.
  std::function<platform::GameObject*(bool right)> busMirror;

  void Awake() override { instance = this; }
  void Start() override;

  /// HUD buttons: `icon` is the pressed button's own image.
  void RightMirrorBtnPressed(platform::Image* icon);
  void LeftMirrorBtnPressed(platform::Image* icon);

 private:
  void Toggle(bool right, bool& on, platform::GameObject* view, platform::Image* icon);
};

}  // namespace game
