#pragma once
// A vehicle template's note of which material slot holds its brake lights.
#include <cstdint>

#include "platform/core/platform.h"

namespace game {

/// Set on a vehicle template; kept for the template's own tooling, read by no component.
class BrakeMatIndex : public platform::Behaviour {
 public:
  std::int32_t BrakeIndex = 0;
};

}  // namespace game
