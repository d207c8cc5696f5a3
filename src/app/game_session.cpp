#include "app/game_session.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/application.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/analytics_service.h"
#include "platform/services/prefs_autosave.h"
#include "platform/services/prefs_store.h"
#include "scenes/control_bindings_data.h"
#include "scenes/data_files.h"
#include "scenes/game_scenes.h"

namespace game::app {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  // Relative values are invalid for these variables and would follow the working folder.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// The store's file and the files SQLite keeps beside it. Returns why one of them
// could not be deleted, or nothing.
std::optional<std::string> ForgetSavedState(const fs::path& dir) {
  const std::string file = platform::PrefsStore::kFileName;
  for (const std::string& name : {file, file + "-journal", file + "-wal", file + "-shm"}) {
    std::error_code ec;
    fs::remove(dir / name, ec);
    if (ec) return (dir / name).string() + ": " + ec.message();
  }
  return std::nullopt;
}

std::string SceneNames() {
  std::string names;
  for (const auto& entry : platform::SceneCatalog::Entries()) {
    names += names.empty() ? "" : ", ";
    names += entry.name;
  }
  return names;
}

}  // namespace

std::optional<fs::path> DataDirectory(const Options& options) {
  if (!options.dataDir.empty()) return fs::path(options.dataDir);
  if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "kerbside";
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local/share/kerbside";
  return std::nullopt;
}

int StartSession(const Options& options, std::ostream& err) {
  std::optional<fs::path> dir = DataDirectory(options);
  if (!dir) {
    err << "kerbside: no folder for the saved state: set XDG_DATA_HOME or HOME, or pass "
           "--data-dir\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec || !fs::is_directory(*dir)) {
    err << "kerbside: the data folder " << dir->string() << " can't be created"
        << (ec ? ": " + ec.message() : std::string()) << "\n";
    return 1;
  }
  platform::SceneCatalog::Clear();
  try {
    scenes::RegisterGameScenes();
  } catch (const scenes::DataError& e) {
    // A broken data file stops start-up with its own message: the file, the entry, the rule.
    err << "kerbside: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // A reader that missed a rule still stops start-up cleanly, never with an abort.
    err << "kerbside: a data file can't be used: " << e.what() << "\n";
    return 1;
  }
  if (!options.scene.empty() && platform::SceneCatalog::IndexOf(options.scene) < 0) {
    err << "kerbside: --scene " << options.scene << " is not a scene of the game; the scenes are "
        << SceneNames() << "\n";
    return 2;
  }

  platform::Engine::Reset();
  // Said once (before the run's own log starts), so a run shows whether it plays the
  // installed files or the source tree's.
  platform::Log::Info("Data files from " + scenes::DataFile("city.json").parent_path().string());
  platform::Log::ClearCapture();
  platform::Application::persistentDataPath = dir->string();
  platform::Random::InitState(options.seed);
  platform::Device::OverrideMemoryMB(options.memoryMB);
  if (options.fresh) {
    // Starting on the old state after --fresh would quietly run a different game.
    if (std::optional<std::string> problem = ForgetSavedState(*dir)) {
      err << "kerbside: --fresh: the saved state can't be deleted: " << *problem << "\n";
      return 1;
    }
  }
  if (!platform::PrefsStore::Open(*dir)) {
    err << "kerbside: the saved state in " << dir->string()
        << " can't be written; progress will not be kept\n";
  }
  scenes::RestoreSavedControls();
  platform::AnalyticsService::SetCurrent(
      std::make_unique<platform::JsonLinesAnalyticsService>(*dir));
  platform::Engine::Get().GetSystem<platform::PrefsAutosave>();
  if (!options.scene.empty()) platform::SceneManager::LoadScene(options.scene);
  return 0;
}

bool EndSession(std::ostream& err) {
  fs::path file = platform::PrefsStore::FilePath();
  platform::Engine::Get().NotifyQuit();
  bool saved = platform::PrefsStore::Save();
  platform::Engine::Reset();
  platform::PrefsStore::Close();
  platform::AnalyticsService::SetCurrent(nullptr);
  if (!saved) {
    err << "kerbside: the saved state could not be written"
        << (file.empty() ? std::string() : " to " + file.string()) << "\n";
  }
  return saved;
}

}  // namespace game::app
