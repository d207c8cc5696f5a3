#include "app/scenario_commands.h"

namespace game::app {

void RegisterAllCommands(ScenarioRegistry& registry) {
  // One call per area, each in its own scenario_<area>_commands.cpp.
  RegisterCoreCommands(registry);
  RegisterMediaCommands(registry);
  RegisterUiCommands(registry);
  RegisterDialogueCommands(registry);
  RegisterVehicleAidsCommands(registry);
  RegisterVehicleCommands(registry);
  RegisterScreenshotCommands(registry);
  RegisterAnalyticsCommands(registry);
  RegisterGarageCommands(registry);
}

}  // namespace game::app
