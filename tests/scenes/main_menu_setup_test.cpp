/*
 * Measures the default menu layout against a wide and a squarish screen, then feeds the reader two
 * broken menu files. In the first test a Canvas turns each screen size into canvas units, and the
 * named places are held against half of that. The second test needs no canvas: it compares the
 * text of the DataError that FromJson throws.
 */
#include "scenes/main_menu_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/present/ui/ui_canvas.h"
#include "scenes/data_files.h"

namespace {

using game::scenes::DataError;
using game::scenes::MainMenuSetup;

TEST(MainMenuSetupTest, TheLandingPanelFitsAWideAndASquarishScreen) {
  const MainMenuSetup& menu = MainMenuSetup::Default();
  platform::Canvas canvas;
  for (platform::Vec2 screen : {platform::Vec2{1920, 1080}, platform::Vec2{1024, 768}}) {
    // Places are measured from the canvas centre, so the limit is half the canvas: with a half
    // width of 960, an item 200 wide may sit at most 860 to either side.
    const platform::Vec2 half = canvas.CanvasSizeFor(screen) * 0.5f;
    for (const char* name : {"Title", "Coins", "Play", "Garage", "Settings", "Quit", "Share"}) {
      const auto& place = menu.layout.Of(name);
      EXPECT_LE(std::abs(place.at.x) + place.size.x * 0.5f, half.x)
          << name << " leaves a " << screen.x << "x" << screen.y << " screen";
      EXPECT_LE(std::abs(place.at.y) + place.size.y * 0.5f, half.y)
          << name << " leaves a " << screen.x << "x" << screen.y << " screen";
    }
  }
  EXPECT_EQ(menu.loadingMessages.front(), "Warming up the engine...");
}

TEST(MainMenuSetupTest, ABrokenMenuFileNamesItsEntry) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"background": [0, 0, 0]})", "data/menu.json: menu: layout is required"},
      {R"j({"background": [0, 0, 0], "layout": {"Title": {"at": [0, 0], "size": [1, 1]},
          "Coins": {"at": [0, 0], "size": [1, 1]}, "Play": {"at": [0, 0], "size": [1, 1]},
          "Garage": {"at": [0, 0], "size": [1, 1]}, "Settings": {"at": [0, 0], "size": [1, 1]},
          "Quit": {"at": [0, 0], "size": [1, 1]}, "Share": {"at": [0, 0], "size": [1, 1]}},
          "loadingMessages": ["Go"], "storeLink": "javascript:alert(1)"})j",
       "data/menu.json: menu: storeLink must be an https:// address"},
  };
  for (const auto& c : cases) {
    try {
      (void)MainMenuSetup::FromJson(nlohmann::json::parse(c.json), "menu.json");
      // Reached only when FromJson returns. ADD_FAILURE records the failure without leaving the
      // loop, so the next case still runs.
      ADD_FAILURE() << "a broken menu file was read: " << c.json;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
