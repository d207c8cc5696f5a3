#include "app/game_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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

}  // namespace
}  // namespace game::app
