// data/career.json through the mission reader, against the shipped city.
#include "fuzz_data_file.h"
#include "scenes/missions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const game::scenes::CityLayout& city = game::scenes::CityLayout::Default();
  return FuzzDataFile(data, size, "career.json", [](const nlohmann::json& j) {
    game::scenes::CareerData::FromJson(j, "career.json", city);
  });
}
