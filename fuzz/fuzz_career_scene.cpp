// data/career_scene.json through the career scene's dressing reader.
#include "fuzz_data_file.h"
#include "scenes/career_scene_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzDataFile(data, size, "career_scene.json", [](const nlohmann::json& j) {
    game::scenes::CareerSceneSetup::FromJson(j, "career_scene.json");
  });
}
