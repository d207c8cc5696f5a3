#include "drivingschool/ds_instruction_handler.h"

#include "drivingschool/ds_game_controller.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_text.h"

namespace game {

void DS_InstructionHandler::Awake() {
  Instance = this;
  // Read at once as well as before the first frame: the typewriter under the panel asks for
  // the level's text as soon as the panel is first shown, before this handler has started.
  ReadLevel();
}

void DS_InstructionHandler::Start() { ReadLevel(); }

void DS_InstructionHandler::ReadLevel() {
  if (DS_GameController* controller = DS_GameController::instance.get()) {
    DSLevel = controller->DSLevel - 1;
  }
}

void DS_InstructionHandler::OnEnable() { StartRoutine(HandleInstructions(kFillDelay)); }

const InstructionsData* DS_InstructionHandler::Current() const {
  if (DSLevel < 0 || DSLevel >= static_cast<int>(instructionsData.size())) return nullptr;
  return &instructionsData[static_cast<std::size_t>(DSLevel)];
}

platform::Routine DS_InstructionHandler::HandleInstructions(float delay) {
  co_await platform::Wait{delay};
  const InstructionsData* data = Current();
  if (!data) {
    platform::Log::Error("Driving-school level " + std::to_string(DSLevel + 1) +
                         " has no instructions");
    co_return;
  }
  if (instruction_Icon) instruction_Icon->sprite = data->icon;
  if (alert_Icon) alert_Icon->sprite = data->icon;
  if (instruction_ContextTitle) instruction_ContextTitle->text = data->contextTitle;
  if (alert_ContextTitle) alert_ContextTitle->text = data->contextTitle;
  if (alert_Context) alert_Context->text = data->alert_Context;
}

}  // namespace game
