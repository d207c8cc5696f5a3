#include "app/game_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace game::app {
namespace {

namespace fs = std::filesystem;

TEST(GameSessionTest, TheDataFolderFollowsXdgThenHome) {
  std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  Options options;
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DataDirectory(options), fs::path("/xdg/data/kerbside"));
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(DataDirectory(options), fs::path("/home/player/.local/share/kerbside"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDirectory(options), fs::path("/home/player/.local/share/kerbside"));
  unsetenv("HOME");
  EXPECT_EQ(DataDirectory(options), std::nullopt);
  options.dataDir = "saves";
  EXPECT_EQ(DataDirectory(options), fs::path("saves"));
  if (!savedXdg.empty()) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

// A store --fresh can't delete stops the run with the reason, before any state is opened.
TEST(GameSessionTest, FreshOnAStoreThatCantBeDeletedSaysSo) {
  fs::path dir = fs::path(testing::TempDir()) / "kerbside-fresh-blocked";
  fs::remove_all(dir);
  // A folder in the store's place can't be removed as a file, not even by root.
  fs::create_directories(dir / "prefs.sqlite3" / "inside");
  Options options;
  options.headless = true;
  options.dataDir = dir.string();
  options.fresh = true;
  std::ostringstream err;
  EXPECT_EQ(StartSession(options, err), 1);
  EXPECT_NE(err.str().find("kerbside: --fresh: the saved state can't be deleted: " +
                           (dir / "prefs.sqlite3").string()),
            std::string::npos)
      << err.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game::app
