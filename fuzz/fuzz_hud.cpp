// data/hud.json through the driving HUD's layout reader.
#include "fuzz_data_file.h"
#include "scenes/ui_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "hud.json", [](const nlohmann::json& j) {
    game::scenes::UiLayout::FromJson(j, "hud.json", game::scenes::HudPlaces());
  });
}
