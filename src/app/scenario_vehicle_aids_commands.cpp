// The vehicle aids and the weather: indicators, head lights and horn of the
// player vehicle, the time of day and rain, wipers and the rear view.
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario_commands.h"
#include "platform/core/platform.h"
#include "platform/present/animator.h"
#include "platform/present/render_settings.h"
#include "vehicle/light_controller.h"
#include "vehicle/rear_view_camera_controller.h"
#include "vehicle/vehicle_camera_config.h"
#include "world/skybox_changer.h"

namespace game::app {
namespace {

// Drives and inspects the vehicle's lights, the weather, the wipers and the rear view through
// controllers that the scene provides. Handlers fetch the controller when they run and record a
// failure if the scene has none, so a command works on whatever scene is current. Action commands
// pass one word to one controller call, print commands write one line of JSON, and expect commands
// fail with what they found. Nothing here steps frames, so an effect that needs a frame shows only
// once something else advances the run.
const char* IndStateName(LightController::IndState state) {
  switch (state) {
    case LightController::LeftInd:
      return "LeftInd";
    case LightController::RightInd:
      return "RightInd";
    case LightController::DoubleInd:
      return "DoubleInd";
    case LightController::None:
      return "None";
  }
  // Covers a value outside the named cases, which C++ allows an enum to hold; it reads as "None".
  return "None";
}

// An empty reference counts as not shown, and so does an object whose own flag is on but whose
// parent is hidden.
bool Shown(const platform::Ref<platform::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Null means the failure is already recorded, so callers only return. The pointer is fetched anew
// for each command and not kept.
LightController* Lights(ScenarioContext& ctx) {
  LightController* lights = LightController::instance.get();
  if (!lights) ctx.Fail("no vehicle with lights is in the scene");
  return lights;
}

// Works like Lights: it records the failure itself and returns null.
SkyboxChanger* Weather(ScenarioContext& ctx) {
  SkyboxChanger* weather = SkyboxChanger::instance.get();
  if (!weather) ctx.Fail("the scene has no weather controller");
  return weather;
}

/// "day", "evening" or "night" for the sky the scene shows, "other" for none of the presets.
std::string SkyName(const SkyboxChanger& weather) {
  const auto& sky = platform::RenderSettings::skybox;
  // Must come before the comparisons: with no sky set, a preset that has no skybox assigned would
  // otherwise match it.
  if (!sky) return "none";
  // Presets are compared in this order, so if evening and night used the same skybox, both would
  // read as "evening".
  if (sky == weather.DaySkybox.mySkybox) return "day";
  if (sky == weather.EveningSkybox.mySkybox) return "evening";
  if (sky == weather.NightSkybox.mySkybox) return "night";
  return "other";
}

// Reads the animator's "Value" parameter. A scene without a rain animator reports 0, the same as
// an animator whose value is 0.
int ScreenDrops(const SkyboxChanger& weather) {
  return weather.rainDropsAnimator ? weather.rainDropsAnimator->GetInteger("Value") : 0;
}

void LightsCommand(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const std::string& what = ctx.args()[0];
  // The controller is looked up before the word is checked, so without a vehicle even a misspelled
  // word is reported as missing lights.
  LightController* lights = Lights(ctx);
  if (!lights) return;
  if (what == "left") {
    lights->leftIndOn();
  } else if (what == "right") {
    lights->rightIndOn();
  } else if (what == "hazard") {
    lights->doubleIndicators();
  } else if (what == "head") {
    lights->frontLightsToggle();
  } else if (what == "horn") {
    lights->playHornSound();
  } else {
    ctx.Fail("expected: " + ctx.usage());
  }
}

void PrintLights(ScenarioContext& ctx) {
  if (!ctx.ArgCount(0)) return;
  LightController* lights = Lights(ctx);
  if (!lights) return;
  // Puts the controller's own fields next to what the scene shows: the lamps and head lights are
  // read from their objects, so a state that did not reach the screen can be spotted. "ticking"
  // only says that an indicator sound source is held, not that it is audible.
  nlohmann::json state = {
      {"indicatorState", IndStateName(lights->indicatorState)},
      {"isLeft", lights->isLeft},
      {"isRight", lights->isRight},
      {"isLightOn", lights->isLightOn},
      {"leftLamp", Shown(lights->leftInd)},
      {"rightLamp", Shown(lights->rightInd)},
      {"headLights", Shown(lights->frontLights)},
      {"ticking", static_cast<bool>(lights->indicatorSource)},
  };
  ctx.out() << nlohmann::json{{"lights", state}}.dump() << "\n";
}

void WeatherCommand(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const std::string& what = ctx.args()[0];
  // As with the lights, a missing controller is reported ahead of an unknown word.
  SkyboxChanger* weather = Weather(ctx);
  if (!weather) return;
  if (what == "day") {
    weather->setDayMode();
  } else if (what == "evening") {
    weather->setEveningMode();
  } else if (what == "night") {
    weather->setNightMode();
  } else if (what == "night-without-lights") {
    weather->setNightModewithoutlights();
  } else if (what == "rain") {
    weather->startRain();
  } else if (what == "dry") {
    weather->stopRain();
  } else if (what == "random") {
    weather->showRandomMode();
  } else if (what == "random-rain") {
    weather->startRainRandomly();
  } else {
    ctx.Fail("expected: " + ctx.usage());
  }
}

void PrintWeather(ScenarioContext& ctx) {
  if (!ctx.ArgCount(0)) return;
  SkyboxChanger* weather = Weather(ctx);
  if (!weather) return;
  // The sky is worked out from the render settings and not from the last command, so a sky changed
  // by other code is reported too.
  nlohmann::json state = {
      {"sky", SkyName(*weather)},
      {"raining", weather->isRaining},
      {"needHeadlight", weather->needHeadlight},
      {"screenDrops", ScreenDrops(*weather)},
      {"wipersOnButton", Shown(weather->WipersOnButton)},
      {"wipersOffButton", Shown(weather->WipersOffButton)},
  };
  ctx.out() << nlohmann::json{{"weather", state}}.dump() << "\n";
}

void ExpectWeather(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const std::string& wanted = ctx.args()[0];
  SkyboxChanger* weather = Weather(ctx);
  if (!weather) return;
  // Rain and sky are separate questions: "dry" says nothing about the sky, and "night" passes
  // whether or not it rains.
  if (wanted == "raining" || wanted == "dry") {
    const bool raining = wanted == "raining";
    if (weather->isRaining != raining) ctx.Fail(weather->isRaining ? "it is raining" : "it is dry");
  } else if (wanted == "day" || wanted == "evening" || wanted == "night") {
    const std::string sky = SkyName(*weather);
    // The message can also say "other" or "none", which SkyName returns but which cannot be asked
    // for here.
    if (sky != wanted) ctx.Fail("the sky is " + sky);
  } else {
    ctx.Fail("expected: " + ctx.usage());
  }
}

void WipersCommand(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const std::string& state = ctx.args()[0];
  // The word is checked before the lookup because the call below would take anything but "on" as
  // off.
  if (state != "on" && state != "off") return ctx.Fail("expected: " + ctx.usage());
  VehicleCameraConfig* config = VehicleCameraConfig::PlayerConfig();
  if (!config) return ctx.Fail("the player vehicle has no camera configuration");
  config->TurnOnWipers(state == "on");
}

void RearViewCommand(ScenarioContext& ctx) {
  if (!ctx.ArgCount(1)) return;
  const std::string& state = ctx.args()[0];
  // Rejects other words early, as the else branch below hides the view for anything that is not
  // "show".
  if (state != "show" && state != "hide") return ctx.Fail("expected: " + ctx.usage());
  RearViewCameraController* rear = RearViewCameraController::instance.get();
  if (!rear) return ctx.Fail("the scene has no rear-view cameras");
  if (state == "show") {
    rear->showRearViewCam();
  } else {
    rear->hideRearViewCam();
  }
}

}  // namespace

void RegisterVehicleAidsCommands(ScenarioRegistry& registry) {
  // The words in this text and the branches of LightsCommand are kept in step by hand; a new word
  // needs both.
  registry.Add("vehicle lights", "vehicle lights left|right|hazard|head|horn", LightsCommand);
  registry.Add("print vehicle lights", "print vehicle lights", PrintLights);
  registry.Add("expect vehicle indicator",
               "expect vehicle indicator LeftInd|RightInd|DoubleInd|None",
               [](ScenarioContext& ctx) {
                 if (!ctx.ArgCount(1)) return;
                 LightController* lights = Lights(ctx);
                 if (!lights) return;
                 const std::string found = IndStateName(lights->indicatorState);
                 // The wanted name is not checked against the known ones. With the left indicator
                 // on, "left" fails with "the indicator state is LeftInd", which shows the
                 // spelling to use.
                 if (found != ctx.args()[0]) ctx.Fail("the indicator state is " + found);
               });
  registry.Add("weather",
               "weather day|evening|night|night-without-lights|rain|dry|random|random-rain",
               WeatherCommand);
  registry.Add("print weather", "print weather", PrintWeather);
  registry.Add("expect weather", "expect weather raining|dry|day|evening|night", ExpectWeather);
  registry.Add("vehicle wipers", "vehicle wipers on|off", WipersCommand);
  registry.Add("rear-view", "rear-view show|hide", RearViewCommand);
}

}  // namespace game::app
