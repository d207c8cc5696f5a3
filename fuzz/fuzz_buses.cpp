// data/buses.json through the bus reader.
#include "fuzz_data_file.h"
#include "scenes/bus_templates.h"

// Input that fails to parse and entries BusModelsFromJson refuses with a DataError end in
// FuzzDataFile's catch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "buses.json", [](const nlohmann::json& j) {
    game::scenes::BusModelsFromJson(j, "buses.json");
  });
}
