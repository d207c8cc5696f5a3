#pragma once
// The command line of the kerbside program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::app {

/// What the player or a test asked for on the command line.
struct Options {
  bool headless = false;
  std::string scene;          ///< empty: start in an empty scene
  std::optional<int> frames;  ///< frames to run without a script
  float dt = 1.0f / 60.0f;    ///< the headless frame time
  std::uint64_t seed = 0;
  std::optional<int> memoryMB;  ///< pretend the device has this much memory
  std::string dataDir;          ///< empty: the XDG data folder
  std::string script;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool frameTimes = false;  ///< start with the frame-time overlay shown
  std::string screenshot;
  bool fresh = false;  ///< forget the saved state before starting
  bool help = false;
  bool version = false;
};

/// Frames a headless run without a script lasts unless the game quits first.
inline constexpr int kDefaultFrames = 600;

struct ParsedCommandLine {
  Options options;
  std::string error;  ///< empty when the command line is good
  bool ok() const { return error.empty(); }
};

/// Reads the arguments after the program name. Values follow their option as
/// the next argument or after "=" ("--frames 10", "--frames=10").
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The text `--help` prints: every option with what it does.
std::string UsageText();

}  // namespace game::app
