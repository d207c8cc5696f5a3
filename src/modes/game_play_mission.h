#pragma once
// An open-world mission point: driving into it slows the player's vehicle and offers
// the mission on the panel; driving out again takes the offer back.
#include <string>

#include "platform/core/platform.h"

namespace game {

/// The offer point of one mission; its trigger volume is on the same object.
class GamePlayMission : public platform::Behaviour {
 public:
  /// The description offered.
  std::string Instruction;
  int MissionId = 0;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
