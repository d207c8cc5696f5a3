#pragma once
// The program's entry: reads the command line and runs the game windowed or headless.

namespace game::app {

/// Returns the process exit status: 0 success, 1 a failed run, 2 a bad command line.
int Main(int argc, char** argv);

}  // namespace game::app
