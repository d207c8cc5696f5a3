/*
 * Checks the career scene's setup data from both sides: the default setup must hold usable values
 * for weather, effects and stop volume, and a damaged copy of the JSON must be refused. The
 * refusal is judged by its exact text, so the wording of the loader's messages is part of what is
 * pinned here.
 */
#include "scenes/career_scene_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "scenes/data_files.h"

namespace {

using game::scenes::CareerSceneSetup;
using game::scenes::DataError;
using game::scenes::LoadDataFile;

TEST(CareerSceneSetupTest, TheFileDressesEveryPartOfTheScene) {
  const CareerSceneSetup& setup = CareerSceneSetup::Default();
  EXPECT_FALSE(setup.day.cityLights);
  EXPECT_TRUE(setup.night.cityLights);
  EXPECT_GT(setup.rain.emissionRate, 0.0f);
  EXPECT_GT(setup.confetti.count, setup.coins.count) << "a cleared level bursts bigger than a stop";
  EXPECT_GT(setup.coins.offset.z, 0.0f) << "the coins show in front of the camera";
  EXPECT_GE(setup.stopVolumeSize.z, 12.0f) << "a stop holds the longest bus";
}

TEST(CareerSceneSetupTest, ABrokenValueNamesItsPlaceInTheFile) {
  const struct {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"/weather/night/sky", {1, 1}, "weather.night: sky must be [r, g, b] or [r, g, b, a]"},
      {"/effects/crash/count", 0, "effects.crash: count must be a whole number from 1 to 10000"},
      {"/weather/rain/lifetime", "long", "weather.rain: lifetime must be a number from 0.05 to 30"},
      {"/stopVolume/size", {6, 4}, "stopVolume: size must be [x, y, z]"},
  };
  // Each round loads the file again, so the value broken in one case cannot carry over into the
  // next. A crash count of 0, for example, must give "data/career_scene.json: career
  // scene.effects.crash: count must be a whole number from 1 to 10000".
  for (const auto& c : cases) {
    nlohmann::json data = LoadDataFile("career_scene.json");
    data[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      (void)CareerSceneSetup::FromJson(data, "career_scene.json");
      // Reaching this line means FromJson returned without throwing, so the bad value was
      // accepted.
      ADD_FAILURE() << c.pointer << " was read";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("data/career_scene.json: career scene.") + c.message);
    }
  }
}

}  // namespace
