#pragma once
// The progress line on the mode cards.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

class ModesStats : public platform::Behaviour {
 public:
  /// Progress of the 20-level list: "n/20".
  platform::Ref<platform::Text> ShootingMode;
  /// Career progress: "n/15", "15/15" from 15 on.
  platform::Ref<platform::Text> CareerMode;

  void Start() override;
};

}  // namespace game
