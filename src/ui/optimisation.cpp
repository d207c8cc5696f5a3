/*
 * Reads the device's memory at start and, below the threshold, deactivates the listed objects.
 */
#include "ui/optimisation.h"

namespace game {

void optimisation::Start() {
  _deviceMemory = platform::Device::SystemMemoryMB();
  if (_deviceMemory >= 2000) return;
  for (const auto& thing : ExtraThings) {
    if (thing) thing->SetActive(false);
  }
}

}  // namespace game
