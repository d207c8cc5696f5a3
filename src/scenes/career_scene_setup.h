#pragma once
// How the career scene is dressed, read from data/career_scene.json: the skies
// of the day, evening and night, the rain and thunder, the particle bursts of
// the stops and of a cleared level, and the size of a stop's trigger volume.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/present/color.h"

namespace game::scenes {

/// One time of day: the sky's colour, the ambient light and whether the city's lamps are lit.
struct SkySetup {
  platform::Color sky;
  platform::Color ambient;
  bool cityLights = false;
};

/// The rain falling around the camera.
struct RainSetup {
  /// From the camera, in its own axes.
  platform::Vec3 offset{0.0f};
  float emissionRate = 0.0f;
  float speed = 0.0f;
  float lifetime = 0.0f;
  float size = 0.0f;
  float radius = 0.0f;
  float angle = 0.0f;
  platform::Color colour;
  /// How long the rain takes to set in and to die away.
  float startSeconds = 0.0f;
  float stopSeconds = 0.0f;
};

/// One clap of thunder: a flash of the screen and a shake of the camera.
struct ThunderSetup {
  platform::Color flash;
  float flashSeconds = 0.0f;
  float shakeAmplitude = 0.0f;
  float shakeSeconds = 0.0f;
};

/// One particle burst.
struct BurstSetup {
  platform::Color colour;
  int count = 0;
  float lifetime = 0.0f;
  /// From the camera, for the bursts shown in front of it.
  platform::Vec3 offset{0.0f};
};

/// Everything of the career scene's dressing a designer tunes.
struct CareerSceneSetup {
  SkySetup day;
  SkySetup evening;
  SkySetup night;
  RainSetup rain;
  ThunderSetup thunder;
  BurstSetup crash;
  BurstSetup getOn;
  BurstSetup getOff;
  BurstSetup coins;
  BurstSetup confetti;
  /// A stop's trigger volume, big enough to hold the bus.
  platform::Vec3 stopVolumeSize{0.0f};
  platform::Vec3 stopVolumeCentre{0.0f};

  /// Throws DataError naming `fileName`, the entry and the broken rule.
  static CareerSceneSetup FromJson(const nlohmann::json& data, const std::string& fileName);
  /// data/career_scene.json.
  static const CareerSceneSetup& Default();
};

}  // namespace game::scenes
