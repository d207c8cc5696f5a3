/*
 * Assembles the object tree that a free-roaming mode is added to. The camera comes first, because
 * the HUD takes its vehicle camera and the weather and coin burst are given its transform; the
 * controller and the passengers' messages come next, because the HUD is wired to both. What needs
 * the finished HUD follows: hiding the clock, weather, rear view and keys. The caller gets plain
 * pointers to these parts and adds its own mode to the root.
 */
#include "scenes/free_mode_scene_kit.h"

#include "career/game_controller.h"
#include "career/passenger_msgs_controller.h"
#include "career/stop_player.h"
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/camera_blender.h"
#include "platform/present/particle_system.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/analytics_object.h"
#include "scenes/career_rear_view.h"
#include "scenes/career_scene.h"
#include "scenes/career_scene_setup.h"
#include "scenes/coin_shower.h"

namespace game::scenes {

using platform::GameObject;

namespace {

// The clip is looked up by name in the sound bank. Starting by itself is left to the caller, which
// sets it on the music only.
platform::AudioSource* Emitter(const std::string& name, platform::Transform* parent,
                               const char* clip, bool loop) {
  auto* source = platform::CreateGameObject(name, parent)->AddComponent<platform::AudioSource>();
  source->clip = platform::SoundBank::Get(clip);
  source->loop = loop;
  return source;
}

/// The coin burst in front of the camera, hidden until shown.
GameObject* CoinsSpread(platform::Transform* camera) {
  const BurstSetup& setup = CareerSceneSetup::Default().coins;
  GameObject* coins = platform::CreateGameObject("CoinsSpread", camera);
  auto* effect = coins->AddComponent<platform::ParticleSystem>();
  effect->loop = false;
  effect->playOnAwake = true;
  // Particles born at time 0 live exactly as long as the effect lasts, so the last of them end
  // with it.
  effect->duration = setup.lifetime;
  effect->startLifetime = setup.lifetime;
  effect->startColor = setup.colour;
  effect->startSize = 0.3f;
  // Nothing is emitted continuously: the single burst at time 0 supplies the whole count.
  effect->emissionRate = 0.0f;
  effect->gravityModifier = 0.6f;
  effect->bursts = {{0.0f, setup.count}};
  // The offset is in the camera's own space, so the burst keeps its place in view as the camera
  // moves.
  coins->transform().SetLocalPosition(setup.offset);
  AddCoinShower(*coins);
  coins->SetActive(false);
  return coins;
}

/// No clock runs in a free-roaming scene: its place on the HUD stays empty.
void HideClock(GameObject* gamePlayPanel) {
  for (const char* name : {"Clock", "GameTime"}) {
    // A name the panel lacks is skipped. The parts are switched off, not destroyed, so pointers to
    // them stay valid.
    if (platform::Transform* part = gamePlayPanel->transform().Find(name)) {
      part->gameObject().SetActive(false);
    }
  }
}

}  // namespace

FreeRoamingScene BuildFreeRoamingScene(const std::string& environment,
                                       const std::vector<std::string>& loadingMessages,
                                       std::function<void()> onSkip) {
  FreeRoamingScene scene;
  AddAnalytics();
  GameObject* cameraObject = platform::CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<platform::Camera>();
  scene.camera = cameraObject->AddComponent<platform::VehicleCamera>();
  scene.camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  auto* blender = cameraObject->AddComponent<platform::CameraBlender>();

  GameObject* root = platform::CreateGameObject("GameController");
  scene.root = root;
  auto* gc = root->AddComponent<GameController>();
  scene.controller = gc;
  gc->load = true;
  gc->EnvironmentToLoad = environment;
  gc->camBrain = blender;
  // 10,000,000 lies below 2^24 (16,777,216), so a float still holds every whole second on the way
  // down; fractions are lost at this size, as neighbouring values are 1 apart.
  gc->presentLevelTimer = kNoClockSeconds;
  gc->startLevelMessage = loadingMessages;
  gc->musicSource = Emitter("Music", &root->transform(), "level_music", true);
  gc->musicSource->playOnAwake = true;
  gc->buttonClickSource = Emitter("ButtonClick", &root->transform(), "button_click", false);
  gc->buttonClickSound = platform::SoundBank::Get("button_click");
  scene.messages = root->AddComponent<PassengerMsgsController>();
  root->AddComponent<StopPlayer>();

  // The skip callback is moved into the HUD, so it must not be used after this call.
  scene.hud = BuildCareerHud(*gc, *scene.messages, scene.camera, std::move(onSkip));
  HideClock(scene.hud.gamePlayPanel);
  BuildWeather(&cameraObject->transform(), scene.hud, *scene.messages, CareerSceneSetup::Default());
  BuildCareerRearView(scene.hud.gamePlayPanel);
  BindHudKeys(scene.hud.canvas);
  gc->coinsSpread = CoinsSpread(&cameraObject->transform());
  return scene;
}

}  // namespace game::scenes
