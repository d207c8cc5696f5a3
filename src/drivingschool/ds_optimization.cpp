/*
 * Reads the device memory once at Start and deactivates the listed objects below minRAM; a device
 * with exactly minRAM keeps them.
 */
#include "drivingschool/ds_optimization.h"

namespace game {

void DS_Optimization::Start() {
  _deviceMemory = platform::Device::SystemMemoryMB();
  if (_deviceMemory < minRAM) ObjsDeActive();
}

void DS_Optimization::ObjsDeActive() {
  for (const auto& object : objs) {
    if (object) object->SetActive(false);
  }
}

}  // namespace game
