/*
 * Turns the JSON of the career scene's dressing into a CareerSceneSetup. FromJson wraps the root
 * in a DataObject and hands each nested section to the small reader for its type, which passes
 * every number's bounds along with its key. The result is built in a local, so a throw part way
 * leaves the caller no half-filled setup. Default does this once for the shipped file and shares
 * the result.
 */
#include "scenes/career_scene_setup.h"

#include "scenes/data_files.h"
#include "scenes/data_object.h"

namespace game::scenes {
namespace {

// Bound in each direction for camera offsets, and the upper bound of the rain's radius.
constexpr double kFar = 1000.0;

SkySetup ReadSky(const DataObject& sky) {
  // Filled by position: `sky` and `ambient` have the same type, so swapping them would still
  // compile.
  return SkySetup{sky.Colour("sky"), sky.Colour("ambient"), sky.Flag("cityLights")};
}

RainSetup ReadRain(const DataObject& rain) {
  RainSetup r;
  r.offset = rain.Triple("offset", -kFar, kFar);
  r.emissionRate = rain.Number("emissionRate", 0.0, 10000.0);
  r.speed = rain.Number("speed", 0.0, 200.0);
  r.lifetime = rain.Number("lifetime", 0.05, 30.0);
  r.size = rain.Number("size", 0.001, 10.0);
  r.radius = rain.Number("radius", 0.0, kFar);
  r.angle = rain.Number("angle", 0.0, 90.0);
  r.colour = rain.Colour("colour");
  // The lower bound keeps both fades above zero, unlike the thunder's times, which may be 0.
  r.startSeconds = rain.Number("startSeconds", 0.1, 60.0);
  r.stopSeconds = rain.Number("stopSeconds", 0.1, 60.0);
  return r;
}

ThunderSetup ReadThunder(const DataObject& thunder) {
  ThunderSetup t;
  t.flash = thunder.Colour("flash");
  t.flashSeconds = thunder.Number("flashSeconds", 0.0, 10.0);
  t.shakeAmplitude = thunder.Number("shakeAmplitude", 0.0, 10.0);
  t.shakeSeconds = thunder.Number("shakeSeconds", 0.0, 10.0);
  return t;
}

BurstSetup ReadBurst(const DataObject& burst, bool inFrontOfCamera) {
  BurstSetup b;
  b.colour = burst.Colour("colour");
  b.count = burst.Whole("count", 1, 10000);
  b.lifetime = burst.Number("lifetime", 0.05, 30.0);
  // Bursts read with false keep the zero offset, and an "offset" in their entry is not read.
  if (inFrontOfCamera) b.offset = burst.Triple("offset", -kFar, kFar);
  return b;
}

}  // namespace

CareerSceneSetup CareerSceneSetup::FromJson(const nlohmann::json& data,
                                            const std::string& fileName) {
  const DataObject root(data, fileName, "career scene");
  CareerSceneSetup setup;
  const DataObject weather = root.Object("weather");
  setup.day = ReadSky(weather.Object("day"));
  setup.evening = ReadSky(weather.Object("evening"));
  setup.night = ReadSky(weather.Object("night"));
  setup.rain = ReadRain(weather.Object("rain"));
  setup.thunder = ReadThunder(weather.Object("thunder"));
  const DataObject effects = root.Object("effects");
  setup.crash = ReadBurst(effects.Object("crash"), false);
  setup.getOn = ReadBurst(effects.Object("getOn"), false);
  setup.getOff = ReadBurst(effects.Object("getOff"), false);
  setup.coins = ReadBurst(effects.Object("coins"), true);
  setup.confetti = ReadBurst(effects.Object("confetti"), true);
  const DataObject stop = root.Object("stopVolume");
  setup.stopVolumeSize = stop.Triple("size", 0.5, 100.0);
  setup.stopVolumeCentre = stop.Triple("centre", -50.0, 50.0);
  return setup;
}

const CareerSceneSetup& CareerSceneSetup::Default() {
  // Parsed on the first call only; if that throws, the static stays uninitialised and the next
  // call tries again.
  static const CareerSceneSetup setup =
      FromJson(LoadDataFile("career_scene.json"), "career_scene.json");
  return setup;
}

}  // namespace game::scenes
