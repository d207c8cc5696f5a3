#pragma once
// The windowed game: a window, a renderer, sound and input around the frame loop.
#include "app/command_line.h"

namespace game::app {

/// Seconds from the start of one frame to the next at Application::targetFrameRate `rate`: the
/// frame-rate cap the player chose (30 or 60), the desktop's 60 when the game sets none (-1),
/// and 0 for no cap (0), when the display's vertical sync alone paces the frames.
double FramePeriodSeconds(int rate);

/// Runs the game in a window until the player quits; returns the exit status.
int RunWindowed(const Options& options);

}  // namespace game::app
