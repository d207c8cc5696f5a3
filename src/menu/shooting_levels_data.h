#pragma once
// Shows the content object of the level saved as the one to play.
#include <vector>

#include "platform/core/platform.h"

namespace game {

class ShootingLevelsData : public platform::Behaviour {
 public:
  /// Read from "CurrentShootingLevel" before the first frame.
  int level = 0;
  /// One content object per level, level 0 first.
  std::vector<platform::Ref<platform::GameObject>> LevelsData;

  void Start() override;
  /// Shows LevelsData[level]; a saved level outside the list shows nothing.
  void SetGamePlayBylevel();
};

}  // namespace game
