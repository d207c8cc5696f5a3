#pragma once
// Hides decoration that small devices cannot afford.
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// Hides `objs` before the first frame on devices with less than `minRAM` MB.
class DS_Optimization : public platform::Behaviour {
 public:
  int minRAM = 3072;
  std::vector<platform::Ref<platform::GameObject>> objs;
  int _deviceMemory = 0;

  void Start() override;
  void ObjsDeActive();
};

}  // namespace game
