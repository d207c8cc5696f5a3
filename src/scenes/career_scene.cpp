/*
 * Assembles the career scene in code: camera, controllers, HUD, weather, rear view, stops,
 * missions and effects. The controllers come first, since the HUD builder fills their fields and
 * binds its buttons to them; the HUD's returned objects are then passed on to the minimap,
 * weather, rear view and key bindings. Mission records and the city layout are turned into scene
 * objects whose pointers the level director keeps, while the game controller receives the effects.
 * The scene catalog holds the build function under the career mode's name, so registering does not
 * build anything by itself.
 */
#include "scenes/career_scene.h"

#include <string>
#include <vector>

#include "career/bus.h"
#include "career/game_controller.h"
#include "career/level_controller.h"
#include "career/passenger.h"
#include "career/passenger_dialogue.h"
#include "career/passenger_msgs_controller.h"
#include "career/passenger_queue.h"
#include "career/stop_player.h"
#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/audio/sound_bank.h"
#include "platform/present/camera.h"
#include "platform/present/camera_blender.h"
#include "platform/present/feedback/feedback_player.h"
#include "platform/present/key_binding_table.h"
#include "platform/present/minimap/minimap_renderer.h"
#include "platform/present/minimap/minimap_route.h"
#include "platform/present/particle_system.h"
#include "platform/present/ui/key_binding.h"
#include "platform/services/prefs_store.h"
#include "platform/vehicle/vehicle_camera.h"
#include "scenes/analytics_object.h"
#include "scenes/bus_templates.h"
#include "scenes/career_cut_scene.h"
#include "scenes/career_hud.h"
#include "scenes/career_rear_view.h"
#include "scenes/career_scene_setup.h"
#include "scenes/city_dressing.h"
#include "scenes/city_environment.h"
#include "scenes/coin_shower.h"
#include "scenes/figures.h"
#include "scenes/game_scenes.h"
#include "scenes/missions.h"
#include "scenes/scene_kit.h"
#include "shell/prefs_keys.h"
#include "shell/saved_numbers.h"
#include "world/rain_shower.h"
#include "world/skybox_changer.h"

namespace game::scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec3;

namespace {

// The pose is set in world space after parenting, so a standing point created under a pick is not
// shifted a second time by the pick's own pose.
Transform* PoseObject(const std::string& name, Transform* parent, const Pose& pose) {
  GameObject* go = platform::CreateGameObject(name, parent);
  go->transform().SetPosition(pose.position);
  go->transform().SetRotation(pose.rotation);
  return &go->transform();
}

// Leaves playOnAwake untouched; a caller that depends on it, as the music does, sets it on the
// returned source.
platform::AudioSource* Emitter(const std::string& name, Transform* parent, const char* clip,
                               bool loop) {
  auto* source = platform::CreateGameObject(name, parent)->AddComponent<platform::AudioSource>();
  source->clip = platform::SoundBank::Get(clip);
  source->loop = loop;
  return source;
}

// Makes a one-shot effect: the steady emission rate is 0, so its particles come from the single
// burst of setup.count at time 0. The duration equals the particle lifetime, so the system runs as
// long as its burst lives. It does not start by itself unless the caller turns playOnAwake back
// on.
platform::ParticleSystem* Effect(const std::string& name, Transform* parent,
                                 const BurstSetup& setup) {
  GameObject* go = platform::CreateGameObject(name, parent);
  auto* effect = go->AddComponent<platform::ParticleSystem>();
  effect->loop = false;
  effect->playOnAwake = false;
  effect->duration = setup.lifetime;
  effect->startLifetime = setup.lifetime;
  effect->startColor = setup.colour;
  effect->startSize = 0.3f;
  effect->emissionRate = 0.0f;
  effect->gravityModifier = 0.6f;
  effect->bursts = {{0.0f, setup.count}};
  return effect;
}

/// The mission's stops, bus start and cast under "Missions/Level{n}" and "Passengers/Level{n}".
PassengerLevelData BuildMission(const MissionRecord& record, const CityLayout& city,
                                Transform* missions, Transform* casts) {
  // Object names count from one while the record counts from zero: levelNo 0 gives "Level1", and
  // data.levelNo keeps the 0.
  const std::string level = "Level" + std::to_string(record.levelNo + 1);
  Transform* root = &platform::CreateGameObject(level, missions)->transform();
  PassengerLevelData data;
  data.levelNo = record.levelNo;
  data.instruction = record.instruction;
  data.dropAtMultipleStops = record.dropAtMultipleStops;
  data.busPosition = PoseObject("BusPosition", root, record.busPose);
  data.numOfPicks = static_cast<int>(record.picks.size());
  data.numOfDrops = static_cast<int>(record.drops.size());
  for (std::size_t i = 0; i < record.picks.size(); ++i) {
    // The pick has to name a stop of the city, because the lookup's result is dereferenced
    // directly. The same holds for the drops below.
    const CityLayout::Stop& stop = *city.FindStop(record.picks[i]);
    Transform* pick = PoseObject("Pick" + std::to_string(i), root, stop.pose);
    data.pickTriggerPosition.push_back(pick);
    data.pickStopNames.push_back(stop.name);
    PickupPositionsData points;
    // Every pick gets a point for the whole cast, not for a share of it: a cast of 4 with 2 picks
    // makes 8 points. The stop must therefore offer at least castSize standing points.
    for (int j = 0; j < record.castSize; ++j) {
      points.pickUpPoints.push_back(PoseObject("P" + std::to_string(j), pick,
                                               stop.standingPoints[static_cast<std::size_t>(j)]));
    }
    data.pickUpPositions.push_back(std::move(points));
  }
  for (std::size_t i = 0; i < record.drops.size(); ++i) {
    const CityLayout::Stop& stop = *city.FindStop(record.drops[i]);
    data.dropTriggerPosition.push_back(PoseObject("Drop" + std::to_string(i), root, stop.pose));
    data.dropStopNames.push_back(stop.name);
  }
  Transform* cast = &platform::CreateGameObject(level, casts)->transform();
  for (int i = 0; i < record.castSize; ++i) {
    FigureOptions limbs;
    limbs.ragdoll = true;
    limbs.root = FigureOptions::Root::None;
    // The look number starts seven higher with each level, so level 2 with cast index 3 asks for
    // look 17. A cast of up to seven shares no look number with the next level's cast.
    GameObject* figure = BuildFigure("Passenger" + std::to_string(i + 1), cast,
                                     FigureLookFor(record.levelNo * 7 + i), limbs);
    auto* passenger = figure->AddComponent<Passenger>();
    data.MissionPassengers.push_back(passenger);
    MakeRagdollPassenger(*figure, *passenger);
    figure->SetActive(false);
  }
  return data;
}

/// A stop volume the bus drives into: a trigger box big enough to hold the bus, hidden until armed.
GameObject* StopVolume(const std::string& name, Transform* parent, const char* tag,
                       const CareerSceneSetup& setup) {
  GameObject* volume = platform::CreateGameObject(name, parent);
  volume->tag = tag;
  auto* box = volume->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  box->size = setup.stopVolumeSize;
  box->center = setup.stopVolumeCentre;
  // The armed stop shows on the road: a glowing bay where the bus pulls in,
  // and a beacon over it that is seen from down the street.
  platform::MaterialPtr glow = GlowMaterial(name + "Glow", Color{1.0f, 0.55f, 0.1f, 0.45f}, 1.2f);
  // The bay and beacon are children of the volume, so moving or activating the volume carries them
  // along and they need no handling of their own.
  MakeBox("Bay", &volume->transform(), Vec3{0.0f, 0.03f, 0.0f}, Vec3{3.2f, 0.04f, 14.0f}, glow);
  MakeCylinder("Beacon", &volume->transform(), Vec3{0.0f, 6.0f, 0.0f}, 0.25f, 8.0f, glow);
  volume->SetActive(false);
  return volume;
}

// Packs one time of day: sky material, ambient colour and an event that switches the city lights.
// The lights flag is copied into the listener, so raising the event later does not depend on the
// setup object.
SkyBoxData Preset(const std::string& sky, const SkySetup& setup) {
  SkyBoxData preset;
  preset.mySkybox = std::make_shared<platform::Material>(sky, platform::ShaderKind::Sky, setup.sky);
  preset.ambientColorToSet = setup.ambient;
  preset.myEvent.AddListener([cityLights = setup.cityLights] { SetCityLightsOn(cityLights); });
  return preset;
}

}  // namespace

// Needs a finished HUD, because the rain-drop overlay's animator and both wiper buttons are taken
// from it. The sky changer ends up holding what a change of weather touches: three presets, the
// rain animator, the thunder, the overlay and the buttons.
void BuildWeather(Transform* camera, const CareerHud& hud, PassengerMsgsController& messages,
                  const CareerSceneSetup& setup) {
  GameObject* weather = platform::CreateGameObject("Weather");
  auto* sky = weather->AddComponent<SkyboxChanger>();
  // The listener holds a Ref and checks it on each message, so a message raised after the chat
  // controller is gone is dropped.
  sky->onDriverMessage.AddListener(
      [chat = Ref<PassengerMsgsController>(&messages)](const std::string& msg) {
        if (PassengerMsgsController* m = chat.get()) m->showDriverMsg(msg);
      });
  sky->DaySkybox = Preset("DaySky", setup.day);
  sky->EveningSkybox = Preset("EveningSky", setup.evening);
  sky->NightSkybox = Preset("NightSky", setup.night);

  // The rain falls around the camera, wherever the bus goes.
  GameObject* rain = platform::CreateGameObject("Rain", camera);
  const RainSetup& r = setup.rain;
  rain->transform().SetLocalPosition(r.offset);
  // A quarter turn about x tips the emitter from pointing along the view to pointing vertically.
  rain->transform().SetLocalRotation(platform::Euler(90.0f, 0.0f, 0.0f));
  auto rainStates = std::make_shared<platform::AnimatorController>();
  rainStates->name = "Rain";
  rainStates->AddState("Dry", 1.0f, true);
  rainStates->AddState(RainShower::kStartRainState, r.startSeconds, true);
  rainStates->AddState(RainShower::kStopRainState, r.stopSeconds, false);
  // This is the graph's only transition: the stop state plays through once, for r.stopSeconds, and
  // then falls back to "Dry". Nothing in the graph leads into the start or stop state, so they
  // have to be entered by name.
  rainStates->AddTransition(RainShower::kStopRainState, "Dry").ExitTime(1.0f);
  rainStates->defaultState = "Dry";
  auto* rainAnimator = rain->AddComponent<platform::Animator>();
  rainAnimator->runtimeAnimatorController = rainStates;
  auto* drops = rain->AddComponent<platform::ParticleSystem>();
  drops->playOnAwake = false;
  drops->loop = true;
  drops->emissionRate = r.emissionRate;
  drops->startSpeed = r.speed;
  drops->startLifetime = r.lifetime;
  drops->startSize = r.size;
  drops->shapeRadius = r.radius;
  drops->shapeAngle = r.angle;
  drops->startColor = r.colour;
  // In world space, drops already falling stay where they are when the camera moves, so the bus
  // drives through the rain. In local space the whole shower would swing with every turn of the
  // camera.
  drops->simulationSpace = platform::ParticleSystem::SimulationSpace::World;
  auto* shower = rain->AddComponent<RainShower>();
  shower->animator = rainAnimator;
  shower->drops = drops;
  shower->sound = Emitter("RainSound", &rain->transform(), "rain_loop", true);
  // The sky changer and the shower share this one animator, so a state entered through either is
  // seen by both.
  sky->rainAnimator = rainAnimator;

  auto* thunder = platform::CreateGameObject("Thunder", &weather->transform())
                      ->AddComponent<platform::FeedbackPlayer>();
  const ThunderSetup& clap = setup.thunder;
  // The shake is given the camera's transform as its target.
  thunder->feedbacks = {platform::Feedback::Flash(clap.flash, clap.flashSeconds),
                        platform::Feedback::Shake(clap.shakeAmplitude, clap.shakeSeconds, camera),
                        platform::Feedback::Sound(platform::SoundBank::Get("thunder"))};
  sky->thunderFeedBack = thunder;
  // The overlay's animator is created disabled by the HUD. Its integer "Value" selects the state:
  // 1 leads to "Drops" and 0 to "Dry".
  sky->rainDropsAnimator = hud.rainDrops->GetComponent<platform::Animator>();
  sky->WipersOnButton = hud.wiperOn;
  sky->WipersOffButton = hud.wiperOff;
}

// The keyboard shortcuts of the HUD (docs/controls.md): a key clicks its button
// while the button is shown and can be pressed.
void BindHudKeys(GameObject* canvas) {
  namespace actions = platform::actions;
  // Each button takes its action's keys from the key table, so a rebind reaches it too.
  const std::pair<const char*, const char*> bindings[] = {
      {"GamePlayPanel/LeftIndicator", actions::kLeftIndicator},
      {"GamePlayPanel/RightIndicator", actions::kRightIndicator},
      {"GamePlayPanel/DoubleIndicator", actions::kHazards},
      {"GamePlayPanel/FrontLights", actions::kHeadLights},
      {"GamePlayPanel/Horn", actions::kHorn},
      {"GamePlayPanel/Camera", actions::kCamera},
      {"GamePlayPanel/Pause", actions::kPause},
      {"GamePlayPanel/RearViewButton", actions::kRearView},
      {"InstructionPanel/Skip", actions::kSkip},
      // After Pause, so the key that closes the panel is not taken up again by Pause.
      {"PausePanel/Resume", actions::kPause},
      {"LevelClearPanel/Next", actions::kSkip},
  };
  for (const auto& [path, action] : bindings) {
    // Paths are relative to the canvas. The rear view button exists only once BuildCareerRearView
    // has run, so the keys must be bound after it. A path that is not found costs only that button
    // its keys; the loop goes on.
    if (Transform* button = canvas->transform().Find(path)) {
      button->gameObject().AddComponent<platform::KeyBinding>(std::string(action));
    } else {
      platform::Log::Warning(std::string("No HUD button at Canvas/") + path + " for its keys");
    }
  }
}

void BuildCareerScene(platform::Scene&) {
  const CareerData& career = CareerData::Default();
  const CityLayout& city = CityLayout::Default();
  const CareerSceneSetup& setup = CareerSceneSetup::Default();
  // This is null when no mission matches the saved level index; the level timer below then falls
  // back to kNoMissionLevelTime.
  const MissionRecord* current = career.Find(saved_numbers::CareerLevelIndex());

  AddAnalytics();
  GameObject* cameraObject = platform::CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<platform::Camera>();
  auto* camera = cameraObject->AddComponent<platform::VehicleCamera>();
  // The HUD's camera button switches to the seat from any mode but FirstPerson, so starting behind
  // the bus makes the first press lead to the seat.
  camera->cameraMode = platform::VehicleCamera::CameraMode::ThirdPerson;
  auto* blender = cameraObject->AddComponent<platform::CameraBlender>();

  GameObject* root = platform::CreateGameObject("GameController");
  auto* gc = root->AddComponent<GameController>();
  gc->load = true;
  gc->EnvironmentToLoad = kCityEnvironment;
  gc->camBrain = blender;
  gc->presentLevelTimer = current ? current->levelTime : kNoMissionLevelTime;
  gc->startLevelMessage = career.loadingMessages;
  gc->musicSource = Emitter("Music", &root->transform(), "level_music", true);
  gc->musicSource->playOnAwake = true;
  gc->buttonClickSource = Emitter("ButtonClick", &root->transform(), "button_click", false);
  gc->buttonClickSound = platform::SoundBank::Get("button_click");

  auto* director = root->AddComponent<LevelController>();
  director->_passengerQueue = root->AddComponent<PassengerQueue>();
  director->Buses = CareerBusTemplates();

  auto* dialogue = root->AddComponent<PassengerDialogue>();
  dialogue->Source = Emitter("Voices", &root->transform(), "passenger_chatter", false);
  // The index's parity picks the clip: 0 gives "crash", 1 gives "passenger_chatter", and so on,
  // eleven of each.
  for (int i = 0; i < 22; ++i) {
    dialogue->HitSounds.push_back(platform::SoundBank::Get(i % 2 ? "passenger_chatter" : "crash"));
  }
  auto* messages = root->AddComponent<PassengerMsgsController>();
  messages->developerTest = director->Test;
  root->AddComponent<StopPlayer>();

  // Fills the panel and text fields of the game and message controllers, so both must exist by
  // now, as must the director that the skip button calls.
  CareerHud hud = BuildCareerHud(*gc, *director, *messages, camera);
  director->Minimap = hud.minimap->GetComponent<platform::MinimapRenderer>();
  director->Route = hud.route->GetComponent<platform::MinimapRoute>();

  BuildWeather(&cameraObject->transform(), hud, *messages, setup);
  BuildCareerRearView(hud.gamePlayPanel);
  BindHudKeys(hud.canvas);
  BuildBusWashes(city, hud.canvas);

  Transform* stops = &platform::CreateGameObject("Stops")->transform();
  // One volume of each kind serves the whole career. The missions contribute only poses, in
  // pickTriggerPosition and dropTriggerPosition, and the tag tells boarding from unboarding.
  director->PickUpTrigger = StopVolume("PickUpTrigger", stops, Bus::kBoardingStopTag, setup);
  director->DropOffTrigger = StopVolume("DropOffTrigger", stops, Bus::kUnboardingStopTag, setup);

  Transform* missions = &platform::CreateGameObject("Missions")->transform();
  Transform* casts = &platform::CreateGameObject("Passengers")->transform();
  // Builds every mission, not just the current one, in the order of the career data, so positions
  // in director->missions match those in career.missions. The casts stay inactive.
  for (const MissionRecord& record : career.missions) {
    director->missions.push_back(BuildMission(record, city, missions, casts));
  }
  BuildOpeningCutScenes(career, *director, *gc, hud.canvas);

  Transform* effects = &platform::CreateGameObject("Effects")->transform();
  gc->CrashParticle = Effect("CrashParticle", effects, setup.crash);
  gc->getOnParticle = Effect("GetOnParticle", effects, setup.getOn);
  gc->getOffParticle = Effect("GetOffParticle", effects, setup.getOff);
  // The chime sits on the get-off effect's own object, so it is reached through gc->getOffParticle
  // and has no field of its own.
  auto* chime = gc->getOffParticle->gameObject().AddComponent<platform::AudioSource>();
  chime->clip = platform::SoundBank::Get("coin_chime");

  // The coin burst after every stop and the confetti of a cleared level, in front of the camera.
  Transform* view = &cameraObject->transform();
  GameObject* coins = &Effect("CoinsSpread", view, setup.coins)->gameObject();
  // Effect() turned this off; with it on, activating the object is enough to start the burst. The
  // object is deactivated below so that it waits for that.
  coins->GetComponent<platform::ParticleSystem>()->playOnAwake = true;
  coins->transform().SetLocalPosition(setup.coins.offset);
  AddCoinShower(*coins);
  coins->SetActive(false);
  gc->coinsSpread = coins;
  GameObject* confetti = &Effect("Confetti", view, setup.confetti)->gameObject();
  confetti->GetComponent<platform::ParticleSystem>()->playOnAwake = true;
  // As a child of the camera, the confetti keeps this offset in the camera's own space whichever
  // way the view turns.
  confetti->transform().SetLocalPosition(setup.confetti.offset);
  confetti->SetActive(false);
  gc->confetti = confetti;
}

// The career data is requested here, ahead of any scene build, and the result is discarded;
// BuildCareerScene asks for it again when it runs.
void RegisterCareerScene() {
  CareerData::Default();
  platform::SceneCatalog::Register(kCareerMode, BuildCareerScene);
}

}  // namespace game::scenes
