#pragma once
// The game without a window: the frame loop at a fixed frame time, driven by a
// scenario script or for a number of frames.
#include <ostream>

#include "app/command_line.h"

namespace game::app {

/// Runs the game headless as `options` say; `print` output goes to `out`, failures to
/// `err`. Returns 0 on success, 1 when an expectation failed or the run had an error,
/// 2 for a bad option value (an unknown scene, a script that can't be read).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace game::app
