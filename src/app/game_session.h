#pragma once
// What every run of the game does around its frames, windowed or headless:
// the data folder, the saved state, analytics, the scene catalogue, and the
// orderly quit.
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/command_line.h"

namespace game::app {

/// The folder of the saved state: --data-dir, else $XDG_DATA_HOME/kerbside, else
/// ~/.local/share/kerbside. Nothing when neither variable gives an absolute path.
std::optional<std::filesystem::path> DataDirectory(const Options& options);

/// Resets the engine and sets up a run: creates the data folder, opens the saved state
/// (emptied first with --fresh), installs the analytics back end and the autosave, seeds
/// the random generator, applies --memory-mb, registers the scenes and asks for --scene
/// (it loads at the end of the first frame). Returns 0, or the exit status after writing
/// the reason to `err`: 2 for an unknown scene or no data folder, 1 when the folder
/// can't be created.
int StartSession(const Options& options, std::ostream& err);

/// Quits as the game does: tells every component, commits the saved state, tears the
/// engine down and closes the store. False (and the reason in `err`) when the saved state
/// could not be written.
bool EndSession(std::ostream& err);

}  // namespace game::app
