#include "scenes/main_menu_setup.h"

#include "scenes/data_files.h"
#include "scenes/data_object.h"

namespace game::scenes {

MainMenuSetup MainMenuSetup::FromJson(const nlohmann::json& data, const std::string& fileName) {
  const DataObject root(data, fileName, "menu");
  MainMenuSetup setup;
  setup.background = root.Colour("background");
  if (!data.contains("layout")) BrokenData(fileName, "menu", "layout is required");
  setup.layout = UiLayout::FromJson(
      data["layout"], fileName, {"Title", "Coins", "Play", "Garage", "Settings", "Quit", "Share"});
  setup.loadingMessages = root.Texts("loadingMessages");
  // The link is only ever shown and shared as text, so a plain web address is all it may be.
  const auto link = data.find("storeLink");
  if (link == data.end() || !link->is_string() ||
      link->get<std::string>().rfind("https://", 0) != 0) {
    BrokenData(fileName, "menu", "storeLink must be an https:// address");
  }
  setup.storeLink = link->get<std::string>();
  return setup;
}

const MainMenuSetup& MainMenuSetup::Default() {
  static const MainMenuSetup setup = FromJson(LoadDataFile("menu.json"), "menu.json");
  return setup;
}

}  // namespace game::scenes
