#pragma once
// Hides optional decoration on devices with little memory.
#include <vector>

#include "platform/core/platform.h"

namespace game {

class optimisation : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> ExtraThings;
  int _deviceMemory = 0;

  /// Below 2000 MB every extra is hidden, once; nothing shows them again.
  void Start() override;
};

}  // namespace game
