// data/controls.json through the key-binding reader.
#include "fuzz_data_file.h"
#include "scenes/control_bindings_data.h"

// The name is passed to the parser and to the reader, so both stages know the file as
// controls.json.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "controls.json", [](const nlohmann::json& j) {
    game::scenes::ControlBindingsFromJson(j, "controls.json");
  });
}
