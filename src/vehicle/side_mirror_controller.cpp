/*
 * Both mirror buttons run through one toggle that flips the side's flag, then brings the HUD view,
 * the bus's mirror and the icon colour in line with it. Start must have read the memory size
 * first, as the initial 0 blocks every press.
 */
#include "vehicle/side_mirror_controller.h"

#include "platform/core/device.h"

namespace game {

void SideMirrorController::Start() { _deviceMemory = platform::Device::SystemMemoryMB(); }

void SideMirrorController::RightMirrorBtnPressed(platform::Image* icon) {
  Toggle(true, isRightMirror, rightMirror.get(), icon);
}

void SideMirrorController::LeftMirrorBtnPressed(platform::Image* icon) {
  Toggle(false, isLeftMirror, leftMirror.get(), icon);
}

void SideMirrorController::Toggle(bool right, bool& on, platform::GameObject* view,
                                  platform::Image* icon) {
  // Leaves before the flag flips, so flag and views stay in agreement; exactly 3072 MB is still
  // refused.
  if (_deviceMemory <= kMirrorMemoryMB) return;  // a second view costs too much there
  on = !on;
  if (view) view->SetActive(on);
  if (busMirror) {
    if (platform::GameObject* mirror = busMirror(right)) mirror->SetActive(on);
  }
  if (icon) icon->color = on ? pressColor : platform::Color::white();
}

}  // namespace game
