// data/menu.json through the menu's layout reader.
#include "fuzz_data_file.h"
#include "scenes/main_menu_setup.h"

// The parsed setup is discarded, since the run only asks whether FromJson returns or throws
// something besides DataError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "menu.json", [](const nlohmann::json& j) {
    game::scenes::MainMenuSetup::FromJson(j, "menu.json");
  });
}
