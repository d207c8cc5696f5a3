#include "scenes/main_menu_setup.h"

#include "scenes/data_files.h"
#include "scenes/data_object.h"

namespace game::scenes {
namespace {

constexpr double kReach = 4000.0;

ButtonGrid ReadGrid(const DataObject& grid, bool rows) {
  ButtonGrid g;
  g.columns = rows ? grid.Whole("columns", 1, 100) : 1000;
  g.first = grid.Pair("first", -kReach, kReach);
  g.step = grid.Pair("step", -kReach, kReach);
  g.size = grid.Pair("size", 1.0, kReach);
  return g;
}

}  // namespace

platform::Vec2 ButtonGrid::At(int i) const {
  const int column = i % columns;
  const int row = i / columns;
  return first +
         platform::Vec2{step.x * static_cast<float>(column), step.y * static_cast<float>(row)};
}

MainMenuSetup MainMenuSetup::FromJson(const nlohmann::json& data, const std::string& fileName) {
  const DataObject root(data, fileName, "menu");
  MainMenuSetup setup;
  setup.background = root.Colour("background");
  if (!data.contains("layout")) BrokenData(fileName, "menu", "layout is required");
  setup.layout = UiLayout::FromJson(data["layout"], fileName,
                                    {"Title", "CoinsLabel", "Coins", "Levels", "Buses"});
  setup.levelButtons = ReadGrid(root.Object("levelButtons"), true);
  setup.busButtons = ReadGrid(root.Object("busButtons"), false);
  setup.loadingMessages = root.Texts("loadingMessages");
  setup.messageSeconds = root.Number("messageSeconds", 0.1, 60.0);
  return setup;
}

const MainMenuSetup& MainMenuSetup::Default() {
  static const MainMenuSetup setup = FromJson(LoadDataFile("menu.json"), "menu.json");
  return setup;
}

}  // namespace game::scenes
