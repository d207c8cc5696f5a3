#pragma once
// Shows the marker of the career level the player is on ("CurrentLevel").
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// One marker object per career level; the current level's is shown at the start.
class CheckPointLoader : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> checkpoints;

  void Start() override;
};

}  // namespace game
