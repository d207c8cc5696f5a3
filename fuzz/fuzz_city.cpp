// data/city.json through the city reader.
#include "fuzz_data_file.h"
#include "scenes/city_layout.h"

// The layout is built and dropped; only a DataError is absorbed, and other exceptions reach the
// fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "city.json", [](const nlohmann::json& j) {
    game::scenes::CityLayout::FromJson(j, "city.json");
  });
}
