#include "scenes/main_menu_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/data_files.h"

namespace {

using game::scenes::ButtonGrid;
using game::scenes::DataError;
using game::scenes::MainMenuSetup;

TEST(MainMenuSetupTest, ButtonsFillTheirRowsThenStepDown) {
  ButtonGrid grid;
  grid.columns = 5;
  grid.first = {-440, 70};
  grid.step = {220, -140};
  EXPECT_EQ(grid.At(0), (platform::Vec2{-440, 70}));
  EXPECT_EQ(grid.At(4), (platform::Vec2{440, 70}));
  EXPECT_EQ(grid.At(5), (platform::Vec2{-440, -70})) << "the sixth opens the second row";
  EXPECT_EQ(grid.At(9), (platform::Vec2{440, -70}));
}

TEST(MainMenuSetupTest, TheMenuFileHasTenLevelsOnScreenAndItsLoadingLines) {
  const MainMenuSetup& menu = MainMenuSetup::Default();
  for (int i = 0; i < 10; ++i) {
    EXPECT_LE(std::abs(menu.levelButtons.At(i).x) + menu.levelButtons.size.x * 0.5f,
              menu.layout.Of("Levels").size.x * 0.5f)
        << "level " << i + 1 << " stays inside its panel";
  }
  EXPECT_EQ(menu.loadingMessages.front(), "Warming up the engine...");
}

TEST(MainMenuSetupTest, ABrokenMenuFileNamesItsEntry) {
  nlohmann::json data = nlohmann::json::parse(R"({"background": [0, 0, 0]})");
  try {
    (void)MainMenuSetup::FromJson(data, "menu.json");
    ADD_FAILURE() << "a menu without a layout was read";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()), "data/menu.json: menu: layout is required");
  }
}

}  // namespace
