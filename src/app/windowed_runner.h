#pragma once
// The windowed game: a window, a renderer, sound and input around the frame loop.
#include "app/command_line.h"

namespace game::app {

/// Runs the game in a window until the player quits; returns the exit status.
int RunWindowed(const Options& options);

}  // namespace game::app
