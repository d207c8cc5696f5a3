#pragma once
// The star row of the 20-level list: one yellow star per cleared level.
#include <vector>

#include "platform/core/platform.h"

namespace game {

class LevelStars : public platform::Behaviour {
 public:
  static constexpr int kMaxStars = 20;
  std::vector<platform::Ref<platform::GameObject>> YellowStars;

  /// Shows the first min(cleared, 20) stars; never hides one.
  void OnEnable() override;
};

}  // namespace game
