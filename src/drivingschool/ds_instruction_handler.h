#pragma once
// Fills the level's instruction panel and alert panel with its icon, title and
// alert text, from one record per level.
#include <string>
#include <vector>

#include "platform/core/platform.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

/// What a driving-school level tells the player.
struct InstructionsData {
  /// The sprite of the level's rule, on both panels.
  std::string icon;
  std::string contextTitle;
  /// Typed out on the instruction panel.
  std::string instruction_Context;
  /// The mid-level alert panel's text.
  std::string alert_Context;
};

/// Fills both panels 0.1 s after each time its panel is shown.
class DS_InstructionHandler : public platform::Behaviour {
 public:
  static constexpr float kFillDelay = 0.1f;

  static inline platform::Ref<DS_InstructionHandler> Instance;

  std::vector<InstructionsData> instructionsData;
  platform::Ref<platform::Image> instruction_Icon;
  platform::Ref<platform::Text> instruction_ContextTitle;
  platform::Ref<platform::Image> alert_Icon;
  platform::Ref<platform::Text> alert_ContextTitle;
  platform::Ref<platform::Text> alert_Context;
  /// Index into `instructionsData`: the controller's level - 1.
  int DSLevel = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  platform::Routine HandleInstructions(float delay);
  /// The record of the level being played, or null when there is none.
  const InstructionsData* Current() const;

 private:
  void ReadLevel();
};

}  // namespace game
