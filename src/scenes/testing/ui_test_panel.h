#pragma once
// A small scene of UI controls for the scenario tests of the UI commands.

namespace game::scenes {

inline constexpr const char* kUiTestPanel = "UiTestPanel";

/// Adds "UiTestPanel" to the end of the scene catalogue.
void RegisterUiTestPanel();

}  // namespace game::scenes
