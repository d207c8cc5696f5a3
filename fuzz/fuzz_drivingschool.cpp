// data/drivingschool.json through the driving-school level reader, against the shipped city.
#include "fuzz_data_file.h"
#include "scenes/driving_school_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const game::scenes::CityLayout& city = game::scenes::CityLayout::Default();
  return FuzzDataFile(data, size, "drivingschool.json", [](const nlohmann::json& j) {
    game::scenes::DrivingSchoolData::FromJson(j, "drivingschool.json", city);
  });
}
